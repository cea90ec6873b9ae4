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
#include "db/statement.h"
#include "formats/arguments.h"
#include "formats/translate.h"
#include "import/file_loader.h"
#include "import/store.h"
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

std::optional<DataSourceEntry> FindDataSource(const std::string& name) {
    for (const DataSourceEntry& e : ListDataSources())
        if (e.name == name) return e;
    return std::nullopt;
}

// CALIBRATION holds a row; a query that fails counts as rows.
bool HasStoredRows(const DbConnection& db) {
    Statement statement(db);
    if (!statement.ok() || !statement.ExecDirect("SELECT STA FROM CALIBRATION;")) return true;
    return statement.Fetch();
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

// The first channel of the file's blocks that has rows in the database ("XX VSK 00 BHE"), or
// none.  A file that cannot be read has none here: storing it then says why.
std::optional<std::string> ChannelWithRows(DbConnection& db, const FileToStore& f) {
    const std::optional<FileFormat> format = f.options.format;
    const ResponseFile file = ReadResponseFile(f.path, [&] { return format; });
    if (file.status != LOAD_OK) return std::nullopt;
    for (std::size_t i = 0; i < file.blocks.size(); ++i) {
        StoreRequest request;
        std::string refusal;
        if (!RequestOfBlock(&db, file, i, f.options, request, refusal)) continue;
        const ChannelId& id = request.epoch.id;
        const ChannelId codes = StoredCodes(id.network, id.station, id.channel, id.location);
        // A query that fails counts as rows: nothing is risked on a database that cannot answer.
        if (QueryExistingRows(db, codes).rows != ExistingRows::None)
            return codes.network + " " + codes.station + " " + codes.location + " " + codes.channel;
    }
    return std::nullopt;
}

// The samples' lines of samples.list in `samplesDir`, as files to store.
std::vector<FileToStore> SampleFiles(const std::string& samplesDir,
                                     std::vector<std::string>& names) {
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
    return files;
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

std::vector<std::string> StoreSamples(const std::string& dsn, const std::string& samplesDir,
                                      std::vector<std::string>* kept) {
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
    std::vector<FileToStore> files = SampleFiles(samplesDir, names);
    // A sample whose channel has rows already is left out, whatever they hold: the user's rows
    // are never stored over.  All are looked at before any is stored, since a sample's later
    // epoch joins the rows of its earlier one.
    std::vector<std::string> storedNames;
    std::vector<FileToStore> toStore;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const auto channel = ChannelWithRows(db, files[i])) {
            if (kept) kept->push_back(names[i] + ": " + *channel);
            continue;
        }
        storedNames.push_back(names[i]);
        toStore.push_back(files[i]);
    }
    names = std::move(storedNames);
    files = std::move(toStore);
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
    // What an earlier start left (its settings file gone since, or a start in another folder):
    // the data source "Veskarin", the database file, or both.  They are offered as they are.
    const std::optional<DataSourceEntry> source = FindDataSource(kEmbeddedDsn);
    std::string shown = database;
    if (source) {
        for (const auto& [key, value] : ReadDataSourceAttributes(source->name, source->system))
            if (strcasecmp(key.c_str(), "Database") == 0 && !value.empty()) shown = value;
    }
    const bool existing = source || FileExists(database);
    const std::string question =
        existing ? Tr("Настройки подключения к базе данных не найдены, но собственная база данных "
                      "программы уже есть:") +
                       "\r\n" + shown + "\r\n" + Tr("(источник данных ODBC «Veskarin»)") +
                       "\r\n\r\n" + Tr("Подключиться к ней? Её записи остаются как есть.")
                 : Tr("Настройки подключения к базе данных не найдены.") + "\r\n\r\n" +
                       Tr("Создать собственную базу данных программы (SQLite)?") + "\r\n" +
                       database;
    if (boxes.MessageBox(question + "\r\n\r\n" +
                             Tr("«Нет» открывает окно подключения к другой базе данных."),
                         Tr(kFirstStartCaption), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(database).parent_path(), ec);
    if (ec && !source) {
        boxes.MessageBox(Tr("Не удалось создать папку ") +
                             fs::path(database).parent_path().string() + ":\r\n" + ec.message(),
                         Tr(kFirstStartCaption), MB_ICONERROR);
        return false;
    }
    // A data source of that name made earlier (by the user, or by an earlier start) is kept
    // as it is.
    if (!source &&
        !WriteUserDataSource(
            kEmbeddedDsn, kSqliteDriver,
            {{"Description", "Veskarin"}, {"Database", database}, {"Timeout", "5000"}})) {
        boxes.MessageBox(
            Tr("Не удалось записать источник данных ODBC «Veskarin» в файл ~/.odbc.ini."),
            Tr(kFirstStartCaption), MB_ICONERROR);
        return false;
    }
    bool storedRows = false;
    {
        YesToQuestions yes(boxes);
        DbConnection db;
        db.SetSettings(kEmbeddedDsn, "", "");
        if (!ConnectShowingRefusal(db, yes) || !CheckSchema(db, yes)) return false;
        storedRows = existing && HasStoredRows(db);
    }
    // The samples are offered for a database without rows only: one that holds rows is the
    // user's, and stays as it is.
    const std::string samples = SamplesDirectory();
    if (!samples.empty() && !storedRows &&
        boxes.MessageBox((existing ? Tr("База данных подключена.") : Tr("База данных создана.")) +
                             " " +
                             Tr("Записать в неё образцы откликов (станции VSK и TMK сети XX)?"),
                         Tr(kFirstStartCaption), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const std::vector<std::string> failed = StoreSamples(kEmbeddedDsn, samples);
        if (!failed.empty()) {
            std::string text = Tr("Не все образцы удалось записать:");
            for (const std::string& f : failed) text += "\r\n" + f;
            boxes.MessageBox(text, Tr(kFirstStartCaption), MB_ICONEXCLAMATION);
        }
    }
    std::string refusal;
    if (!WriteConnectionSettings(localIni, true, kEmbeddedDsn, "", "", &refusal)) {
        boxes.MessageBox(refusal + "\r\n" +
                             Tr("При следующем запуске выберите источник данных «Veskarin» в окне "
                                "подключения."),
                         Tr(kFirstStartCaption), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

}  // namespace veskarin
