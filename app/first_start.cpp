#include "app/first_start.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/data_source_editor.h"
#include "app/installed_files.h"
#include "app/settings.h"
#include "boxes/box_dialogue.h"
#include "boxes/printed_message_boxes.h"
#include "db/schema.h"
#include "formats/arguments.h"
#include "formats/translate.h"
#include "import/store_files.h"
#include "settings/profile_file.h"

namespace veskarin {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstStartCaption = TrNoop("Первый запуск");

// Answers Yes to every question the table check asks and keeps its success reports (the user
// has already said yes to the whole database); errors and warnings reach the real boxes.
class YesToQuestions : public MessageBoxes {
public:
    explicit YesToQuestions(MessageBoxes& real) : m_real(real) {}

protected:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override {
        const unsigned buttons = flags & MB_TYPEMASK;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
        if ((flags & MB_ICONMASK) == MB_ICONINFORMATION) return IDOK;
        return m_real.MessageBox(text, caption, flags);
    }

private:
    MessageBoxes& m_real;
};

bool NamesDataSource(const std::string& path) {
    return FileExists(path) && !GetPrivateProfileString(kSettingsSection, "ODBC", "", path).empty();
}

bool DataSourceExists(const std::string& name) {
    const std::vector<DataSourceEntry> sources = ListDataSources();
    return std::any_of(sources.begin(), sources.end(),
                       [&](const DataSourceEntry& e) { return e.name == name; });
}

// The fields of one line of samples.list: file|format|network|station|channel|location|time.
std::vector<std::string> ListFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(
            line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    fields.resize(7);
    return fields;
}

}  // namespace

std::string EmbeddedDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : "") / ".local/share";
    }
    return (base / "veskarin" / "veskarin.db").string();
}

bool NoConnectionSettings(const std::vector<std::string>& args, const std::string& localIni,
                          const std::string& systemIni) {
    if (args.size() > 1 &&
        ReadConnectionArguments(std::span<const std::string>(args).subspan(1)).dataSource)
        return false;
    return !NamesDataSource(localIni) && !NamesDataSource(systemIni);
}

std::vector<std::string> StoreSamples(const std::string& dsn, const std::string& samplesDir) {
    std::vector<std::string> failed;
    // Nothing waits for a person: a failure is kept for the list of files that failed and
    // echoed on stderr as the companion prints it.
    PrintedMessageBoxes boxes;
    DbConnection db;
    db.SetSettings(dsn, "", "");
    if (!ConnectShowingRefusal(db, boxes)) {
        failed.push_back(boxes.lastError);
        return failed;
    }
    std::vector<std::string> names;
    std::vector<FileToStore> files;
    std::ifstream list(fs::path(samplesDir) / "samples.list");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = ListFields(line);
        FileToStore file{(fs::path(samplesDir) / f[0]).string(), {}};
        StoreFileOptions& o = file.options;
        o.format = FileFormatNamed(f[1]);
        std::optional<std::string>* fields[] = {&o.network, &o.station, &o.channel, &o.location,
                                                &o.time};
        for (int i = 0; i < 5; ++i)
            if (!f[i + 2].empty()) *fields[i] = f[i + 2];
        names.push_back(f[0]);
        files.push_back(std::move(file));
    }
    const std::vector<std::vector<BlockStoreResult>> stored = StoreFiles(db, files);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        for (const BlockStoreResult& r : stored[i]) {
            ShowNotices(boxes, r.notices);
            if (r.kind == BlockStoreResult::Failed) failed.push_back(names[i] + ": " + r.message);
        }
    }
    return failed;
}

bool OfferEmbeddedDefault(MessageBoxes& boxes, const std::string& localIni) {
    const std::vector<std::string> drivers = ListDrivers();
    if (std::find(drivers.begin(), drivers.end(), kSqliteDriver) == drivers.end()) return false;
    const std::string database = EmbeddedDatabasePath();
    if (boxes.MessageBox(Tr("Настройки подключения к базе данных не найдены.") + "\r\n\r\n" +
                             Tr("Создать собственную базу данных программы (SQLite)?") + "\r\n" +
                             database + "\r\n\r\n" +
                             Tr("«Нет» открывает окно подключения к другой базе данных."),
                         Tr(kFirstStartCaption), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(database).parent_path(), ec);
    if (ec) {
        boxes.MessageBox(Tr("Не удалось создать папку ") +
                             fs::path(database).parent_path().string() + ":\r\n" + ec.message(),
                         Tr(kFirstStartCaption), MB_ICONERROR);
        return false;
    }
    // A data source of that name made earlier (by the user, or by an earlier start whose
    // settings file was removed since) is kept as it is.
    if (!DataSourceExists(kEmbeddedDsn) &&
        !WriteUserDataSource(
            kEmbeddedDsn, kSqliteDriver,
            {{"Description", "Veskarin"}, {"Database", database}, {"Timeout", "5000"}})) {
        boxes.MessageBox(
            Tr("Не удалось записать источник данных ODBC «Veskarin» в файл ~/.odbc.ini."),
            Tr(kFirstStartCaption), MB_ICONERROR);
        return false;
    }
    {
        YesToQuestions yes(boxes);
        DbConnection db;
        db.SetSettings(kEmbeddedDsn, "", "");
        if (!ConnectShowingRefusal(db, yes) || !CheckSchema(db, yes)) return false;
    }
    const std::string samples = SamplesDirectory();
    if (!samples.empty() &&
        boxes.MessageBox(Tr("База данных создана. Записать в неё образцы откликов "
                            "(станции VSK и TMK сети XX)?"),
                         Tr(kFirstStartCaption), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const std::vector<std::string> failed = StoreSamples(kEmbeddedDsn, samples);
        if (!failed.empty()) {
            std::string text = Tr("Не все образцы удалось записать:");
            for (const std::string& f : failed) text += "\r\n" + f;
            boxes.MessageBox(text, Tr(kFirstStartCaption), MB_ICONEXCLAMATION);
        }
    }
    if (!WriteConnectionSettings(localIni, true, kEmbeddedDsn, "", "")) {
        boxes.MessageBox(Tr("Не удалось записать файл настроек ") + localIni + ".\r\n" +
                             Tr("При следующем запуске выберите источник данных «Veskarin» в окне "
                                "подключения."),
                         Tr(kFirstStartCaption), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

}  // namespace veskarin
