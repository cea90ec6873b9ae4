// A StationXML file through the real main window: the open dialog offers it, its channel
// epochs are the lines of the block choice, the chosen epoch fills the panel and is stored
// with its interval; an epoch that is not ground motion and a broken file are refused with
// their reason.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPixmap>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/statement.h"
#include "formats/timestamp.h"
#include "resources/templates.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

const std::string kDir = VESKARIN_STATIONXML;

class StationXmlWindow : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
    // The file dialog chooses a copy of the test file `name` in the working folder.
    void Choose(const std::string& name) {
        const std::string path = work / name;
        std::filesystem::copy_file(kDir + "/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        script.chooseFile = [this, path](const FileDialogRequest& r) -> std::optional<std::string> {
            filters.push_back(r.filter);
            if (r.save) return std::nullopt;
            return path;
        };
    }
    // In the block choice: the lines shown, the preselected one, then a double click on line
    // `pick`.  With VESKARIN_SCREENSHOT_DIR set and a picture name, the choice is kept as a PNG.
    void PickBlock(int pick, std::string picture = {}) {
        on[IDD_BLOCK_CHOICE] = [this, pick, picture](Dialog& d) {
            auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(IDC_BLOCK_LIST));
            ASSERT_NE(list, nullptr);
            lines.clear();
            greyed.clear();
            const QColor normal = list->palette().color(QPalette::Active, QPalette::Text);
            for (int i = 0; i < list->count(); ++i) {
                lines.push_back(list->item(i)->text().toStdString());
                greyed.push_back(list->item(i)->foreground().color() != normal &&
                                 list->item(i)->foreground().style() != Qt::NoBrush);
            }
            preselected = list->currentRow();
            const char* dir = std::getenv("VESKARIN_SCREENSHOT_DIR");
            if (dir && !picture.empty())
                d.Window()->grab().save(
                    QString::fromStdString(std::string(dir) + "/" + picture + ".png"));
            // a double click on the line: the press and release of the first click, then the second
            const QPoint at = list->visualItemRect(list->item(pick)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        };
    }
    std::vector<std::string> Texts(const std::string& caption) const {
        std::vector<std::string> t;
        for (const auto& b : BoxesCaptioned(caption)) t.push_back(b.text);
        return t;
    }

    std::vector<std::string> filters, lines;
    std::vector<bool> greyed;
    int preselected = -1;
};

TEST_F(StationXmlWindow, ChosenEpochLoadsAndIsStoredWithItsInterval) {
    Choose("IU_ANMO_BH.xml");
    PickBlock(3, "stationxml_block_choice");
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_NETWORK), "IU");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "ANMO");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CHANNEL), "BH1");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LOCATION), "10");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TIME), "2012.03.13 08:10:00 / 2014.08.12 00:00:00");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LABEL), "Файл(SAC): IU_ANMO_BH.xml");
        EXPECT_NE(
            d.GetDlgItemText(IDC_FILE_TEXT).find("ZEROS 3\r\n0 0\r\n0 0\r\n0 0\r\nPOLES 5\r\n"),
            std::string::npos);
        EXPECT_NE(d.GetDlgItemText(IDC_FILE_TEXT).find("CONSTANT 2.43728552924e+018\r\n"),
                  std::string::npos);
        EXPECT_FALSE(d.GetDlgItemText(IDC_FILE_CALIB).empty()) << "CALIB computed";

        d.Click(IDC_STORE_TO_DB);
        EXPECT_EQ(Texts("Запись информации в базу данных"),
                  std::vector<std::string>{"Запись прошла успешно!"});
        Statement stmt(d.m_db);
        TextColumn& chan = stmt.BindTextColumn(1, 8);
        TimestampColumn& start = stmt.BindTimestampColumn(2);
        TimestampColumn& end = stmt.BindTimestampColumn(3);
        ASSERT_TRUE(stmt.ExecDirect("SELECT CHAN,STARTDATE,ENDDATE FROM CALIBRATION"));
        ASSERT_TRUE(stmt.Fetch());
        EXPECT_EQ(chan.str() + " " + FormatTimestamp(start.value) + " / " +
                      (end.isNull() ? "NULL" : FormatTimestamp(end.value)),
                  "BH1 2012.03.13 08:10:00 / 2014.08.12 00:00:00");
        EXPECT_FALSE(stmt.Fetch());
    });
    ASSERT_FALSE(filters.empty());
    EXPECT_NE(filters[0].find("|StationXML (*.xml)|*.xml|"), std::string::npos) << filters[0];
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], "IU.ANMO.10.BH1  2012.03.13 08:10:00 – 2014.08.12 00:00:00");
    EXPECT_EQ(lines[4], "IU.ANMO.10.BH1  2014.08.12 00:00:00");
    EXPECT_EQ(preselected, 4) << "the newest start";
}

TEST_F(StationXmlWindow, EpochThatIsNotGroundMotionAndBrokenFileAreRefused) {
    Choose("only_soh.xml");
    PickBlock(1);
    RunMain({}, [&](CCalibrationDlg& d) {
        // station and channel filled, so the closing step of the command leaves them alone
        d.SetDlgItemText(IDC_FILE_STATION, "KEPT");
        d.SetDlgItemText(IDC_FILE_CHANNEL, "HHZ");
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(
            Texts("Ошибка при загрузке файла"),
            std::vector<std::string>{"Эпоха канала не загружается: вход «COUNTS» (отсчёты) — не "
                                     "смещение, скорость или ускорение грунта:\r\nonly_soh.xml"});
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "KEPT") << "nothing loaded";
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT), "");

        script.boxes.Clear();
        WriteFile(work / "broken.xml",
                  "<?xml version=\"1.0\"?>\n<FDSNStationXML><Network code=\"XX\">");
        script.chooseFile = [this](const FileDialogRequest&) -> std::optional<std::string> {
            return std::string(work / "broken.xml");
        };
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(Texts("Ошибка при загрузке файла"),
                  std::vector<std::string>{
                      "Файл StationXML повреждён или обрезан: теги не закрыты или не совпадают "
                      "(файл обрезан?) (байт 56):\r\nbroken.xml"});
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "KEPT");
    });
    ASSERT_EQ(lines.size(), 2u);
}

// A file whose newest epoch cannot be loaded (a voltage channel): the newest epoch that can
// is preselected, the other stays in the list greyed with its reason, and choosing it says
// that it cannot be loaded.
TEST_F(StationXmlWindow, TheNewestLoadableEpochIsPreselectedAndTheOthersSayWhyNot) {
    Choose("newest_not_loadable.xml");
    PickBlock(1);
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        const std::vector<std::string> said = Texts("Ошибка при загрузке файла");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("Эпоха канала не загружается: вход «V»", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(":\r\nnewest_not_loadable.xml"), std::string::npos) << said[0];
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT), "") << "nothing loaded";
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "IU.ANMO.10.BHZ  2012.03.13 08:10:00");
    EXPECT_EQ(lines[1].rfind("IU.ANMO.50.LDO  2019.07.01 00:00:00  (не загружается: вход «V»", 0),
              0u)
        << lines[1];
    EXPECT_EQ(preselected, 0) << "the newest epoch that can be loaded";
    EXPECT_EQ(greyed, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace veskarin::test
