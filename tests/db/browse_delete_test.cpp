#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/delete_row.h"
#include "tests/db/browse_fixture.h"

namespace veskarin::test {
namespace {

using Entries = std::vector<std::string>;

constexpr const char* kCaption = "Удаление из базы";
constexpr const char* kDone = "Запись успешно удалена!";

class DeleteRowTest : public BrowseTest {
protected:
    DeleteOutcome Delete(std::initializer_list<int> answers) {
        boxes.Clear();
        boxes.answers.assign(answers.begin(), answers.end());
        // The questions as the panel asks them: boxes with their buttons.
        const DeleteAsk ask = [this](DeleteQuestion question, const Notice& notice) {
            const unsigned buttons =
                question == DeleteQuestion::WholeRow ? MB_YESNOCANCEL : MB_YESNO;
            const int pressed =
                boxes.MessageBox(notice.text, notice.caption, buttons | MB_ICONQUESTION);
            return pressed == IDYES ? Answer::Yes : pressed == IDNO ? Answer::No : Answer::Cancel;
        };
        const DeleteResult result = DeleteShownRow(db, ask, memory, view);
        ShowNotices(boxes, result.notices);
        return result.outcome;
    }
    std::vector<std::string> Table() {
        return Rows(
            "SELECT NETWORK,STA,CHAN,LOCATION,SAC,FAP FROM CALIBRATION "
            "ORDER BY NETWORK,STA,CHAN,LOCATION,STARTDATE");
    }
    // Selects the entry with this text in a list and runs its selection-change step.
    void Choose(BrowserStep step, const std::string& text) {
        Selector& list = step == BrowserStep::Station    ? view.station
                         : step == BrowserStep::Network  ? view.network
                         : step == BrowserStep::Channel  ? view.channel
                         : step == BrowserStep::Location ? view.location
                                                         : view.interval;
        const int i = FindPrefix(list.entries, -1, text);
        ASSERT_GE(i, 0) << text;
        list.Select(i);
        Step(step);
    }
};

TEST_P(DeleteRowTest, DeletingTheOnlyIntervalOfAChannel) {
    StoredRow r;
    r.channel = "BHE";
    Put(r);
    r.start = MakeTimestamp(2012, 1, 1);
    r.sac = "newer";
    Put(r);
    r.channel = "BHZ";
    Put(r);
    Step(BrowserStep::Fill);
    Choose(BrowserStep::Channel, "BHZ");
    ASSERT_EQ(Shown(), "KQZ|ARU|BHZ|00|2012.01.01 00:00:00");

    EXPECT_EQ(Delete({IDYES}), DeleteOutcome::Done);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Вы хотите удалить запись полностью?");
    EXPECT_EQ(boxes.boxes[0].caption, kCaption);
    EXPECT_EQ(boxes.boxes[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxes.boxes[1].text, kDone);
    EXPECT_EQ(boxes.boxes[1].caption, kCaption);
    EXPECT_EQ(boxes.boxes[1].icon(), MB_ICONINFORMATION);
    EXPECT_EQ(Table(), (Entries{"KQZ|ARU|BHE|00|ZEROS 0|POLES 0|CONSTANT 1|NULL",
                                "KQZ|ARU|BHE|00|newer|NULL"}));
    // Same network and station, the first remaining channel, its latest interval.
    EXPECT_EQ(Shown(), "KQZ|ARU|BHE|00|2012.01.01 00:00:00");
    EXPECT_EQ(view.row.text, "newer");
    EXPECT_EQ(memory.channel.channel, "BHZ");
}

TEST_P(DeleteRowTest, ClearingTheFieldOfTheView) {
    StoredRow r;
    r.fap = "1 2 3";
    r.sac = "old sac";
    Put(r);
    r.start = MakeTimestamp(2012, 1, 1);
    r.sac = "new sac";
    r.sens = 7;
    Put(r);
    Step(BrowserStep::Fill);

    // The latest interval cleared in SAC view: shown again, empty, with its values.
    EXPECT_EQ(Delete({IDNO, IDYES}), DeleteOutcome::Done);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, "Вы хотите очистить поле SAC?");
    EXPECT_EQ(boxes.boxes[1].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes.boxes[2].text, kDone);
    EXPECT_EQ(Table(), (Entries{"KQZ|ARU|BHZ|00|old sac|1 2 3", "KQZ|ARU|BHZ|00|NULL|1 2 3"}));
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2012.01.01 00:00:00");
    EXPECT_EQ(view.row.text, "");
    EXPECT_EQ(view.row.sens, "7");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION WHERE SENS=7 AND FREQ=1"), 1);

    // Clearing a field that is already NULL counts as done.
    EXPECT_EQ(Delete({IDNO, IDYES}), DeleteOutcome::Done);
    EXPECT_EQ(boxes.boxes.back().text, kDone);

    // An older interval cleared in FAP view: the latest is shown instead.
    memory.viewSac = false;
    Choose(BrowserStep::Interval, "2010");
    EXPECT_EQ(Delete({IDNO, IDYES}), DeleteOutcome::Done);
    EXPECT_EQ(boxes.boxes[1].text, "Вы хотите очистить поле FAP?");
    EXPECT_EQ(Table(), (Entries{"KQZ|ARU|BHZ|00|old sac|NULL", "KQZ|ARU|BHZ|00|NULL|1 2 3"}));
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2012.01.01 00:00:00");
    EXPECT_EQ(view.row.text, "1 2 3");
}

TEST_P(DeleteRowTest, DeclinedOrRefusedChangesNothing) {
    Put(StoredRow{});
    Step(BrowserStep::Fill);
    const Entries before = Table();
    const std::string shown = Shown();
    struct Case {
        std::initializer_list<int> answers;
        std::size_t boxes;
    } cases[] = {{{IDNO, IDNO}, 2}, {{IDCANCEL}, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Delete(c.answers), DeleteOutcome::Declined);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
        EXPECT_EQ(Table(), before);
        EXPECT_EQ(Shown(), shown);
    }

    // An empty browser names no row: refused before any question.
    Exec("DELETE FROM CALIBRATION");
    Step(BrowserStep::Fill);
    Put(StoredRow{});
    EXPECT_EQ(Delete({IDYES}), DeleteOutcome::NothingSelected);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, kCaption);
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 1);
}

TEST_P(DeleteRowTest, FailedStatementIsReportedAndLeavesTheBrowser) {
    Put(StoredRow{});
    Step(BrowserStep::Fill);
    Exec("DROP TABLE CALIBRATION");
    EXPECT_EQ(Delete({IDYES}), DeleteOutcome::Failed);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    const std::string prefix = "При попытке удаления из базы произошла ошибка:\r\n";
    EXPECT_EQ(boxes.boxes[1].text.substr(0, prefix.size()), prefix);
    EXPECT_GT(boxes.boxes[1].text.size(), prefix.size());
    EXPECT_EQ(boxes.boxes[1].icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.restoreSelection);
}

TEST_P(DeleteRowTest, LastRowOfANetworkWhileNetworkLeads) {
    StoredRow r;
    for (const char* net : {"AA", "BB", "CC"}) {
        r.network = net;
        Put(r);
    }
    memory.stationFirst = false;
    Step(BrowserStep::Fill);
    Choose(BrowserStep::Network, "BB");
    ASSERT_EQ(Shown(), "BB|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_EQ(Delete({IDYES}), DeleteOutcome::Done);
    EXPECT_EQ(view.network.entries, (Entries{"AA", "CC"}));
    EXPECT_EQ(Shown(), "AA|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.loadFileAfterFill);
}

TEST_P(DeleteRowTest, HostileCodesAreOnlyData) {
    StoredRow r;
    r.station = "O'B";
    r.channel = "';--";
    Put(r);
    r.station = "OBB";
    Put(r);
    Step(BrowserStep::Fill);
    ASSERT_EQ(Shown(), "KQZ|O'B|';--|00|2010.01.05 00:00:00");
    EXPECT_EQ(Delete({IDYES}), DeleteOutcome::Done);
    EXPECT_EQ(Rows("SELECT STA,CHAN FROM CALIBRATION"), Entries{"OBB|';--"});
}

VESKARIN_ON_ALL_ENGINES(DeleteRowTest);

}  // namespace
}  // namespace veskarin::test
