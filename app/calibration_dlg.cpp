/*
 * Runs the main window from the first connection to the closing dialogs. Start-up tries the
 * settings sources in turn until one connects, checks the schema, fills the unit lists and
 * selectors, and only then sets the controls. Both panels work on the one connection, m_db, and
 * share the busy flag with the cursor handler. The curve and comparison windows keep no data of
 * the panels' own: they ask this window, which reads the controls at that moment. Panel commands
 * that can change what is shown are therefore wrapped so that the curve windows repaint
 * afterwards.
 */
#include "app/calibration_dlg.h"

#include <strings.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPainter>
#include <QWidget>

#include "app/amp_freq_dlg.h"
#include "browse/station_prefetch.h"
#include "browse/stored_rows.h"
#include "app/connect_dlg.h"
#include "app/save_settings_dlg.h"
#include "app/settings.h"
#include "boxes/box_dialogue.h"
#include "db/schema.h"
#include "db/statement.h"
#include "formats/arguments.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "formats/version.h"
#include "platform/busy_cursor.h"
#include "settings/data_protection.h"
#include "settings/profile_file.h"
#include "platform/program_icon.h"
#include "platform/qt_message_boxes.h"
#include "response/curve.h"
#include "response/ui/compare_dlg.h"

namespace veskarin {

namespace {

// The fields of station:channel:location; runs of ":" count as one separator.
std::vector<std::string> PositionalFields(const std::string& arg) {
    // "ABC::00" yields "ABC" and "00": the empty piece between the colons is dropped, so 00
    // becomes the second field and is read as the channel. A middle field cannot be left blank.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < arg.size()) {
        auto end = arg.find(':', start);
        // The last field has no colon after it, so it runs to the end of the text; start then
        // passes the size and the loop ends.
        if (end == std::string::npos) end = arg.size();
        if (end > start) fields.push_back(arg.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The interval a panel's time text names: its start, and its end after " / " unless the
// interval is open.
Interval IntervalOfText(std::string_view text) {
    const IntervalText parts = SplitIntervalText(text);
    Interval interval;
    interval.start = ParseTimestamp(parts.start);
    // An open or absent end leaves interval.end at its default instead of parsing the open-end
    // text as a time.
    if (parts.end && !IsOpenIntervalEnd(*parts.end))
        interval.end = ParseTimestamp(*parts.end);
    return interval;
}

}  // namespace

// The panels get references to m_db and m_bBusy, and m_loadStore also reaches into
// m_browse.m_memory. Members are built in the order the class declares them, so m_db must stay
// declared before the references into it, and m_browse before m_loadStore.
CCalibrationDlg::CCalibrationDlg(std::vector<std::string> args, Dialog* parent)
    : Dialog(IDD_CALIBRATION, parent),
      m_hIcon(ProgramIcon()),
      m_szLocalIniPath(LocalIniPath()),
      m_szSystemIniPath(SystemIniPath()),
      m_browse(*this, m_db, m_bBusy),
      m_loadStore(*this, m_db, m_bBusy, m_browse.m_memory.time,
                  [this](const ChannelId& id) { m_browse.ShowRow(id); }),
      m_print(*this),
      m_args(std::move(args)) {
    m_bLocalSettingsFile = true;
    OnCommand(ID_RECONNECT, Event::Click, [this] { OnReconnect(); });
    OnCommand(ID_AMP_FREQ, Event::Click, [this] { OnAmpFreq(); });
    OnCommand(ID_COMPARE, Event::Click, [this] { OnCompare(); });
    OnCommand(ID_EXIT, Event::Click, [this] { OnExit(); });
    OnCommand(ID_HELP_GUIDE, Event::Click, [this] { OnHelpGuide(); });
    OnCommand(ID_ABOUT, Event::Click, [this] { OnAbout(); });
    // LastAmpFreqPage is evaluated at each click, so the page comes from the window opened last at
    // that time, not from the one present when the command was bound.
    OnCommand(ID_FILE_PRINT, Event::Click, [this] { m_print.OnFilePrint(LastAmpFreqPage()); });
    // The right panel.
    OnCommand(IDC_LOAD_FROM_FILE, Event::Click, Shown([this] { m_loadStore.OnLoadFromFile(); }));
    OnCommand(ID_FDSN_FETCH, Event::Click,
              Shown([this] { m_loadStore.OnLoadFromService(m_szLocalIniPath); }));
    OnCommand(IDC_STORE_TO_DB, Event::Click, Shown([this] { m_loadStore.OnStoreToDb(); }));
    // These three run without Shown: PanelSource reads the codes, time and text of a panel, and
    // none of these controls.
    OnCommand(IDC_FILE_FREQ, Event::TextChange, [this] { m_loadStore.OnFreqChange(); });
    OnCommand(IDC_FILE_CALIB_UNITS, Event::SelChange, [this] { m_loadStore.OnCalibUnitsChange(); });
    OnCommand(IDC_FILE_FREQ_UNITS, Event::SelChange, [this] { m_loadStore.OnFreqUnitsChange(); });
    // The left panel.
    OnCommand(IDC_NETWORK, Event::SelChange, Shown([this] { m_browse.OnSelchangeNetwork(); }));
    OnCommand(IDC_STATION, Event::SelChange, Shown([this] { m_browse.OnSelchangeStation(); }));
    OnCommand(IDC_CHANNEL, Event::SelChange, Shown([this] { m_browse.OnSelchangeChannel(); }));
    OnCommand(IDC_LOCATION, Event::SelChange, Shown([this] { m_browse.OnSelchangeLocation(); }));
    OnCommand(IDC_TIME, Event::SelChange, Shown([this] { m_browse.OnSelchangeTime(); }));
    OnCommand(IDC_VIEW_SAC, Event::Click, Shown([this] { m_browse.OnViewSac(); }));
    OnCommand(IDC_VIEW_FAP, Event::Click, Shown([this] { m_browse.OnViewFap(); }));
    OnCommand(IDC_NETWORK_FIRST, Event::Click, Shown([this] { m_browse.OnNetworkFirst(); }));
    OnCommand(IDC_STATION_FIRST, Event::Click, Shown([this] { m_browse.OnStationFirst(); }));
    OnCommand(IDC_DATE_EDITOR, Event::Click, Shown([this] { m_browse.OnOpenDateEditor(); }));
    OnCommand(IDC_WRITE_TO_FILE, Event::Click, [this] { m_browse.OnWriteToFile(); });
    OnCommand(IDC_DELETE_FROM_DB, Event::Click, Shown([this] { m_browse.OnDeleteFromDb(); }));
}

std::function<void()> CCalibrationDlg::Shown(std::function<void()> handler) {
    // The handler is moved into the returned function, which outlives this call. It runs first and
    // the repaint follows, because the curve windows read the panels again when they paint.
    return [this, handler = std::move(handler)] {
        handler();
        // What the panels show may have changed: every curve window computes afresh.
        for (const auto& dlg : m_ampFreqWindows) {
            // Window() may be null for a dialog that is still listed here, hence the test.
            // update() only queues the paint, so repeated calls before the next paint cost little.
            if (QWidget* w = dlg->Window()) w->update();
        }
    };
}

// The program ends: the amplitude-frequency windows opened before the last one go with it.
CCalibrationDlg::~CCalibrationDlg() = default;

// The message boxes are handed down with the connection, so callers only branch on the result and
// show nothing more themselves.
bool CCalibrationDlg::Connect() { return ConnectShowingRefusal(m_db, AppMessageBoxes()); }
void CCalibrationDlg::Disconnect() { m_db.Disconnect(); }
bool CCalibrationDlg::TableExists(const char* table) const { return m_db.TableExists(table); }
bool CCalibrationDlg::ColumnExists(const char* table, const char* column) const {
    return m_db.ColumnExists(table, column);
}
namespace {

// The schema check's questions and reports as boxes, noting whether there was any.
class NotingDialogue : public BoxDialogue {
public:
    using BoxDialogue::BoxDialogue;
    bool Confirm(const std::string& question) override {
        // Noted before the box opens; OnInitDialog takes any box here as a sign that the station
        // list read beforehand may no longer fit.
        spoke = true;
        return BoxDialogue::Confirm(question);
    }
    void Tell(const Notice& notice) override {
        spoke = true;
        BoxDialogue::Tell(notice);
    }
    bool spoke = false;
};

}  // namespace

bool CCalibrationDlg::CheckSchema(bool* spoke) {
    NotingDialogue dialogue(AppMessageBoxes());
    // The qualified name is needed: inside the class a plain CheckSchema would find this member
    // and not the free function.
    const bool usable = veskarin::CheckSchema(m_db, dialogue);
    if (spoke) *spoke = dialogue.spoke;
    return usable;
}
void CCalibrationDlg::FillSelectors() { m_browse.FillSelectors(); }

// Returns early when the connection dialog is cancelled or a unit list query fails.
// m_bInitialStatesSet then stays false, which lets a later OnReconnect finish what was left undone
// here.
bool CCalibrationDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetIcon(m_hIcon);

    // Settings from the command line.
    if (m_args.size() > 1) {
        // subspan(1) skips the program name. Values given here are stored even when there are too
        // few arguments to connect; a settings file read further down then passes its own settings
        // to m_db.
        const ConnectionArguments given =
            ReadConnectionArguments(std::span<const std::string>(m_args).subspan(1));
        if (given.dataSource) CopySetting(m_szDSN, *given.dataSource);
        if (given.user) CopySetting(m_szUser, *given.user);
        if (given.password) m_szPassword = *given.password;
    }

    // Nothing came between the start and the first fill: no box, no dialog, no change to the
    // tables (the station list read beside the start is then the window's; see below).
    bool undisturbed = true;

    enum class Outcome { Open, Connected, Failed };
    // Open means the next source may still be tried. Failed bars the settings files that remain
    // and leads straight to the connection dialog, so a refused data source is not silently
    // replaced by another one.
    Outcome outcome = Outcome::Open;
    // Only the program name and at least four arguments connect from the command line.
    if (m_args.size() > 4) {
        // The three settings alone make m_args four long and do not connect here; with a station
        // argument added it is five long and they do.
        if (Connect()) {
            g_nSettingsSource = SRC_ARGS_OR_DIALOG;
            outcome = Outcome::Connected;
        } else {
            outcome = Outcome::Failed;
            undisturbed = false;
        }
    }

    auto readSettings = [this, &undisturbed](const std::string& path, bool local) {
        const ConnectionSettings s = ReadConnectionSettings(path, local);
        // The settings are passed on even when the password could not be read: the warning below
        // is shown first, and the connection is still tried afterwards.
        m_db.SetSettings(s.dsn, s.user, s.password);
        if (s.passwordUnreadable) {
            undisturbed = false;
            const std::string refusal = KeyFileRefusal();
            MessageBox(refusal.empty() ? UnreadablePasswordText() : refusal,
                       Tr("Чтение файла Veskarin.ini"), MB_ICONEXCLAMATION);
        }
    };

    if (outcome == Outcome::Open && FileExists(m_szLocalIniPath)) {
        m_bLocalSettingsFile = true;
        readSettings(m_szLocalIniPath, true);
        // A local file that names no data source leaves the outcome Open, so the system file gets
        // its turn.
        if (m_szDSN[0] != 0) {
            if (Connect()) {
                g_nSettingsSource = SRC_LOCAL_FILE;
                outcome = Outcome::Connected;
            } else {
                Disconnect();
                outcome = Outcome::Failed;
                undisturbed = false;
            }
        }
    }

    bool connected = outcome == Outcome::Connected;
    if (outcome == Outcome::Open && FileExists(m_szSystemIniPath)) {
        m_bLocalSettingsFile = false;
        readSettings(m_szSystemIniPath, false);
        if (m_szDSN[0] != 0) {
            // This is the last source before the dialog, so a failure needs no outcome of its own:
            // connected simply stays false.
            if (Connect()) {
                g_nSettingsSource = SRC_SYSTEM_FILE;
                connected = true;
            }
        }
    }

    if (!connected) {
        undisturbed = false;
        g_bSettingsFromDialog = true;
        CConnectDlg dlg("", "", "", nullptr);
        if (dlg.DoModal() != IDOK) return true;  // no connection: the template's state
        // The dialog hands over a connection it has already made, so Connect is not called again.
        // SetSettings is still needed, since m_szDSN, m_szUser and m_szPassword refer to members
        // of m_db.
        m_db.Adopt(dlg.TakeConnection());
        m_db.SetSettings(dlg.m_szDSN, dlg.m_szUser, dlg.m_szPassword);
        g_nSettingsSource = SRC_ARGS_OR_DIALOG;
    }

    // Taken after all the sources have been tried, so that it holds the data source in use and not
    // one that was refused.
    CopySetting(g_szStartDSN, m_szDSN);
    SetWindowText(std::string("Veskarin (") + ProgramVersion() + ") DSN: " + m_szDSN +
                  ", User: " + m_szUser);

    bool schemaSpoke = false;
    // An unusable schema closes the connection but does not end the start-up: FillUnitList returns
    // true on a closed connection, so the steps below still run and the controls get their initial
    // states.
    if (!CheckSchema(&schemaSpoke)) Disconnect();
    if (schemaSpoke) undisturbed = false;

    if (!FillUnitLists()) return true;

    // The positional argument station:channel:location, read once into the panel's codes; the
    // last one wins field by field.  The browser starts from the fields it gives.
    BrowserMemory& remembered = m_browse.m_memory;
    // Both panels receive the same codes: the right one as its argument, the left one as the
    // selection to restore. This has to happen before FillSelectors, which uses the remembered
    // selection.
    ChannelId& argument = m_loadStore.m_argument;
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        if (IsConnectionArgument(m_args[i])) continue;
        const std::vector<std::string> fields = PositionalFields(m_args[i]);
        std::string* codes[] = {&argument.station, &argument.channel, &argument.location};
        std::string* shown[] = {&remembered.channel.station, &remembered.channel.channel,
                                &remembered.channel.location};
        // "ABC:BHZ" followed by "DEF" leaves station DEF and channel BHZ, since a shorter argument
        // touches only the fields it has. Fields after the third are ignored, and an argument of
        // colons alone gives none and leaves restoreSelection as it was.
        for (std::size_t f = 0; f < fields.size() && f < 3; ++f) *codes[f] = *shown[f] = fields[f];
        if (!fields.empty()) remembered.restoreSelection = true;
    }

    // The station list read beside the start, when the window connected with its settings
    // and nothing came between: a moment old, as though the window's own query had run then.
    std::optional<std::vector<std::string>> stations;
    if (m_pStationPrefetch && undisturbed) stations = m_pStationPrefetch->Take(m_db);
    m_browse.FillSelectors(std::move(stations));
    if (remembered.loadFileAfterFill) m_loadStore.OnLoadFromFile();
    // Comes after the fill, because the view buttons are set from viewSac, which the first row
    // shown decides.
    SetInitialStates();
    return true;
}

void CCalibrationDlg::SetInitialStates() {
    CheckDlgButton(IDC_STATION_FIRST, true);
    CheckDlgButton(IDC_NETWORK_FIRST, false);
    // The view is the family of the row the first fill showed (SAC when it holds both).
    CheckDlgButton(IDC_VIEW_SAC, m_browse.m_memory.viewSac);
    CheckDlgButton(IDC_VIEW_FAP, !m_browse.m_memory.viewSac);
    EnableItem(IDC_STORE_TO_DB, false);
    SetDlgItemText(IDC_FILE_FREQ, "1.0");
    // OnReconnect tests this flag, so a later reconnection keeps the view and the frequency the
    // operator has chosen since.
    m_bInitialStatesSet = true;
}

bool CCalibrationDlg::FillUnitLists() {
    // The && stops at the first failed query, so the operator sees one error box and not two.
    return FillUnitList("ID_SENS", "SELECT CALIB_UNITS FROM ID_SENS WHERE ID_SENS<3;",
                        IDC_FILE_CALIB_UNITS, "nm/counts*sec") &&
           FillUnitList("ID_FREQ", "SELECT FREQ_UNITS FROM ID_FREQ;", IDC_FILE_FREQ_UNITS, "Hz");
}

// Having nothing to read is not a failure: a closed connection, an unusable statement or a missing
// table leaves the list as it is and returns true. Only a query that fails returns false, after
// its own error box.
bool CCalibrationDlg::FillUnitList(const char* table, const char* query, int listId,
                                   const char* preferred) {
    if (!m_db.IsOpen()) return true;
    Statement statement(m_db);
    if (!statement.ok() || !TableExists(table)) return true;
    // The column is bound once, before the query; each Fetch then refills the same unit, which is
    // copied into the list as a string.
    TextColumn& unit = statement.BindTextColumn(1, kNameSize);
    if (!statement.ExecDirect(query)) {
        MessageBox(Tr("При попытке получения данных из таблицы ") + table +
                       Tr(" произошла ошибка:") + "\r\n" + statement.Diagnostic(),
                   Tr("Чтение таблицы ") + table, MB_ICONERROR);
        return false;
    }
    // Emptied only after the query has succeeded, so a failed one leaves the earlier entries in
    // place.
    ComboBox list = Combo(listId);
    list.ResetContent();
    while (statement.Fetch()) list.AddString(unit.str());
    list.SelectString(-1, preferred);
    return true;
}

// The dialog opens with the current settings. Cancelling it changes nothing, because the new
// connection is adopted only after IDOK.
void CCalibrationDlg::OnReconnect() {
    CConnectDlg dlg(m_szDSN, m_szUser, m_szPassword.c_str(), this);
    if (dlg.DoModal() != IDOK) return;
    m_db.Adopt(dlg.TakeConnection());
    m_db.SetSettings(dlg.m_szDSN, dlg.m_szUser, dlg.m_szPassword);
    if (!CheckSchema()) return;
    // As at start-up: a start without a connection left the lists empty and the controls
    // as the template has them.
    if (!FillUnitLists()) return;
    FillSelectors();
    if (!m_bInitialStatesSet) SetInitialStates();
}

void CCalibrationDlg::OnAmpFreq() {
    // The list owns the window. The plain pointer stays valid when the vector grows, since only
    // the unique_ptr moves and not the dialog it points to.
    CAmpFreqDlg* dlg = m_ampFreqWindows.emplace_back(std::make_unique<CAmpFreqDlg>()).get();
    dlg->Create();
    m_pAmpFreqDlg = dlg;
    dlg->SetMainWindow(*this, *this);
    dlg->m_openComparison = [this] { OnCompare(); };
}

void CCalibrationDlg::OnCompare() {
    CCompareDlg* dlg = m_compareWindows.emplace_back(std::make_unique<CCompareDlg>()).get();
    dlg->Create();
    dlg->SetMainWindow(*this, *this);
}

std::vector<CCompareDlg*> CCalibrationDlg::CompareWindows() const {
    std::vector<CCompareDlg*> windows;
    for (const auto& dlg : m_compareWindows) windows.push_back(dlg.get());
    return windows;
}

// Each call reads the epochs of the shown channel from the database again, so the result follows
// the current tables. A read failure is passed on in sources.failure, and the loaded response and
// file blocks are still gathered.
ComparisonSources CCalibrationDlg::CurrentComparisonSources() {
    ComparisonSources sources;
    const CurveSources shown = CurrentCurveSources();
    if (m_db.IsOpen() && !shown.stored.epoch.id.station.empty()) {
        StoredEpochList stored = ReadChannelEpochs(m_db, shown.stored.epoch.id);
        sources.failure = stored.failure;
        for (ChannelEpoch& e : stored.epochs) {
            CurveSource s;
            // The legend text has to be made before the next line moves the epoch out of e.
            s.timeText = EpochLegendText(e.interval);
            s.epoch = std::move(e);
            sources.storedEpochs.push_back(std::move(s));
        }
    }
    // The loaded source is copied in any case; callers must test hasLoaded, which is false while
    // the right panel's text is empty.
    sources.hasLoaded = !shown.loaded.epoch.text.empty();
    sources.loaded = shown.loaded;
    for (const ResponseBlock& b : m_loadStore.m_fileBlocks) {
        // Blocks that were rejected, or whose epoch carries a refusal, are not offered for
        // comparison.
        if (b.rejected || !b.epoch.refusal.empty()) continue;
        CurveSource s;
        s.epoch = b.epoch;
        s.timeText = EpochLegendText(b.epoch.interval);
        sources.fileBlocks.push_back(std::move(s));
    }
    return sources;
}

// Reads the controls on each call but parses the response text only when the text or the family
// has changed, so repainting a curve window does not parse it again. Switching the view from SAC
// to FAP parses anew even if the text is the same.
CurveSource CCalibrationDlg::PanelSource(ReadResponse& cache, const int (&codeIds)[4], int timeId,
                                         int textId, bool poleZero) {
    CurveSource source;
    source.epoch.id = {GetDlgItemText(codeIds[0]), GetDlgItemText(codeIds[1]),
                       GetDlgItemText(codeIds[2]), GetDlgItemText(codeIds[3])};
    source.timeText = GetDlgItemText(timeId);
    source.epoch.interval = IntervalOfText(source.timeText);
    source.epoch.text = GetDlgItemText(textId);
    // The read flag covers the first call: a fresh cache has an empty text and poleZero true,
    // which would otherwise pass for a match with an empty panel.
    if (!cache.read || cache.poleZero != poleZero || cache.text != source.epoch.text) {
        cache.response = ReadCurveResponse(source.epoch.text, poleZero);
        cache.text = source.epoch.text;
        cache.poleZero = poleZero;
        cache.read = true;
    }
    source.epoch.response = cache.response;
    return source;
}

CurveSources CCalibrationDlg::CurrentCurveSources() {
    CurveSources sources;
    // The order of the ids is network, station, location, channel. It differs from the positional
    // argument, where the channel comes before the location.
    sources.stored =
        PanelSource(m_storedResponse, {IDC_NETWORK, IDC_STATION, IDC_LOCATION, IDC_CHANNEL},
                    IDC_TIME, IDC_STORED_TEXT, m_browse.m_memory.viewSac);
    // The family of the loaded response comes from the panel's label and not from the view
    // buttons, which belong to the left panel. Each panel has its own cache, so the two do not
    // displace each other.
    sources.loaded = PanelSource(
        m_loadedResponse, {IDC_FILE_NETWORK, IDC_FILE_STATION, IDC_FILE_LOCATION, IDC_FILE_CHANNEL},
        IDC_FILE_TIME, IDC_FILE_TEXT,
        NamesSacFile(GetDlgItemText(IDC_FILE_LABEL)));
    // A row is shown (it has an interval) but holds nothing of the view's family.
    if (sources.stored.epoch.text.empty() && !sources.stored.timeText.empty()) {
        sources.stored.absence = (m_browse.m_memory.viewSac ? Tr("Нет отклика SAC в записи ")
                                                            : Tr("Нет отклика FAP в записи ")) +
                                 DottedId(sources.stored.epoch.id);
    }
    return sources;
}

std::vector<CAmpFreqDlg*> CCalibrationDlg::AmpFreqWindows() const {
    std::vector<CAmpFreqDlg*> windows;
    for (const auto& dlg : m_ampFreqWindows) windows.push_back(dlg.get());
    return windows;
}

PagePainter CCalibrationDlg::LastAmpFreqPage() const {
    if (!m_pAmpFreqDlg) return {};
    // The painter keeps a plain pointer to the window, so it must not be used after OnDestroy has
    // released that window.
    return [dlg = m_pAmpFreqDlg](QPainter& painter, QRect page) { dlg->PrintPage(painter, page); };
}

// An OK command leaves the main window open; closing goes through OnExit or OnCancel.
void CCalibrationDlg::OnOK() {}

void CCalibrationDlg::OnCancel() {
    // Ignored until a system command has arrived, so a cancel that comes before any such command
    // does not close the program.
    if (m_bSysCommandSeen) DestroyWindow();
}

void CCalibrationDlg::OnSysCommand(unsigned command) {
    // Set before the base class acts, so that an OnCancel raised while it handles the command
    // already finds the flag.
    m_bSysCommandSeen = true;
    Dialog::OnSysCommand(command);
}

void CCalibrationDlg::OnExit() { DestroyWindow(); }

void CCalibrationDlg::OnPaint(QPainter& painter) {
    // Draws only while minimised: the icon's 32 by 32 square is centred by stepping back 16 from
    // the middle. In a 64 by 64 viewport the centre is (31, 31) and the icon starts at (15, 15).
    if (!IsIconic()) return;
    const QRect area = painter.viewport();
    const QSize size(32, 32);
    painter.drawPixmap(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size),
                       m_hIcon.pixmap(size));
}

void CCalibrationDlg::OnSetCursor() {
    // The panels hold a reference to this same flag, so setting it there changes the cursor shown
    // here.
    if (m_bBusy) {
        ShowWaitCursor();
    } else {
        ShowArrowCursor();
    }
}

// Releases the curve window opened last, closes the connection, then offers to save the settings.
// The settings are read from m_db after Disconnect, so Disconnect must leave them in place.
void CCalibrationDlg::OnDestroy() {
    Dialog::OnDestroy();
    if (m_pAmpFreqDlg) {
        m_pAmpFreqDlg->DestroyWindow();
        std::erase_if(m_ampFreqWindows, [this](const std::unique_ptr<CAmpFreqDlg>& dlg) {
            return dlg.get() == m_pAmpFreqDlg;
        });
        // Cleared only after the erase, whose test compares against it; from the erase on it would
        // point to a freed dialog.
        m_pAmpFreqDlg = nullptr;
    }
    Disconnect();
    CSaveSettingsDlg save(m_szDSN, m_szUser, m_szPassword.c_str(), this);
    save.m_szLocalIniPath = m_szLocalIniPath;
    save.DoModal();
}

}  // namespace veskarin
