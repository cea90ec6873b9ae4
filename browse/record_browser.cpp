#include "browse/record_browser.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "db/channel_lock.h"
#include "db/statement.h"
#include "formats/c_format.h"
#include "formats/stored_form.h"

namespace veskarin {

std::string ShownStoredText(std::string_view stored) {
    std::string text = FromStoredForm(stored);
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

ChannelId BrowserView::SelectedChannel() const {
    return ChannelId{network.SelectedCode(), station.SelectedCode(), location.SelectedCode(),
                     channel.SelectedCode()};
}

std::optional<SQL_TIMESTAMP_STRUCT> BrowserView::SelectedStart() const {
    if (interval.selected < 0) return std::nullopt;
    return ParseTimestamp(interval.Selected());
}

void ClearBrowser(BrowserView& view) {
    for (Selector* s :
         {&view.station, &view.network, &view.channel, &view.location, &view.interval})
        s->Clear();
    const unsigned writes = view.row.writes;
    view.row = ShownRow{};
    view.row.writes = writes + 1;
}

namespace {

constexpr const char* kAllStations = "SELECT DISTINCT STA FROM CALIBRATION";

// Runs a query of one column of codes on `stmt` and appends its codes to `codes`; false when
// the query fails.
bool ReadCodes(Statement& stmt, const char* sql, std::span<const Param> params,
               std::vector<std::string>& codes) {
    TextColumn& code = stmt.BindTextColumn(1, kCodeSize);
    const bool executed = stmt.Run(sql, params);
    if (executed)
        while (stmt.Fetch()) codes.push_back(code.str());
    stmt.CloseCursor();
    return executed;
}

// One run of the cascade: the connection, the remembered selection, the state and the
// notices gathered on the way.
class Cascade {
public:
    // What the station list holds: every station (as the operator sees it), or only the
    // remembered station, for showing one known row without listing the table.
    enum class Stations { All, Remembered };

    Cascade(const DbConnection& db, BrowserMemory& memory, BrowserView& view,
            Stations stations = Stations::All,
            std::optional<std::vector<std::string>> allStations = std::nullopt)
        : m_db(db),
          m_m(memory),
          m_v(view),
          m_onlyRemembered(stations == Stations::Remembered),
          m_allStations(std::move(allStations)) {}

    void Run(BrowserStep step) {
        switch (step) {
        case BrowserStep::Fill: FillSelectors(); break;
        case BrowserStep::Network: OnNetwork(); break;
        case BrowserStep::Station: OnStation(); break;
        case BrowserStep::Channel: OnChannel(); break;
        case BrowserStep::Location: OnLocation(); break;
        case BrowserStep::Interval: OnInterval(); break;
        case BrowserStep::View:
            m_viewChosen = true;
            OnInterval();
            break;
        case BrowserStep::Refill:
            m_viewChosen = true;
            FillSelectors();
            break;
        }
    }

    Notices TakeNotices() { return std::move(m_notices); }

private:
    enum class Search { FromFirst, FromSecond };
    struct Choice {
        const std::string* remembered;
        Search search;
        bool flagWhenMissing;
    };

    void Report(const DiagnosticRecord& failure) {
        m_notices.push_back(FailureNotice(m_db, failure));
    }

    void Select(Selector& target, const Choice& choice) {
        const std::string& remembered = *choice.remembered;
        if (!m_m.restoreSelection || remembered.empty()) {
            target.Select(0);
            return;
        }
        const int found =
            FindPrefix(target.entries, choice.search == Search::FromSecond ? 0 : -1, remembered);
        if (found >= 0) {
            target.Select(found);
            return;
        }
        target.Select(0);
        if (choice.flagWhenMissing) m_m.loadFileAfterFill = true;
    }

    // One list step: fills `target` (sorted), then selects and returns true when it holds an
    // entry; clears the browser and returns false when nothing was found or the query failed.
    // A statement that cannot be allocated ends the step with nothing changed (false).
    bool FillList(Selector& target, const char* sql, std::vector<Param> params,
                  const Choice& choice) {
        Statement stmt(m_db);
        if (!stmt.ok()) return false;
        target.Clear();
        std::vector<std::string> codes;
        if (!ReadCodes(stmt, sql, params, codes)) Report(stmt.Failure());
        return FillWith(target, std::move(codes), choice);
    }

    // The rest of a list step, on the codes its query gave.
    bool FillWith(Selector& target, std::vector<std::string> codes, const Choice& choice) {
        if (codes.empty()) {
            ClearBrowser(m_v);
            return false;
        }
        target.Fill(std::move(codes), true);
        Select(target, choice);
        return true;
    }

    Param Code(const Selector& s) const { return veskarin::Code(s.SelectedCode()); }

    void FillSelectors() {
        if (m_m.stationFirst) {
            const Choice choice{&m_m.channel.station, Search::FromFirst, false};
            bool filled = false;
            if (m_onlyRemembered) {
                filled = FillList(m_v.station, "SELECT DISTINCT STA FROM CALIBRATION WHERE STA=?;",
                                  {veskarin::Code(m_m.channel.station)}, choice);
            } else if (m_allStations) {
                m_v.station.Clear();
                filled = FillWith(m_v.station, *std::exchange(m_allStations, std::nullopt), choice);
            } else {
                filled = FillList(m_v.station, kAllStations, {}, choice);
            }
            if (filled) OnStation();
        } else {
            if (FillList(m_v.network, "SELECT DISTINCT NETWORK FROM CALIBRATION", {},
                         {&m_m.channel.network, Search::FromFirst, false}))
                OnNetwork();
        }
    }

    void OnStation() {
        if (m_m.stationFirst) {
            if (FillList(m_v.network, "SELECT DISTINCT NETWORK FROM CALIBRATION WHERE STA=?;",
                         {Code(m_v.station)}, {&m_m.channel.network, Search::FromFirst, false}))
                OnNetwork();
        } else {
            if (FillList(m_v.channel,
                         "SELECT DISTINCT CHAN FROM CALIBRATION WHERE STA=? AND NETWORK=?;",
                         {Code(m_v.station), Code(m_v.network)},
                         {&m_m.channel.channel, Search::FromSecond, true}))
                OnChannel();
        }
    }

    void OnNetwork() {
        if (m_m.stationFirst) {
            if (FillList(m_v.channel,
                         "SELECT DISTINCT CHAN FROM CALIBRATION WHERE NETWORK=? AND STA=?;",
                         {Code(m_v.network), Code(m_v.station)},
                         {&m_m.channel.channel, Search::FromFirst, true}))
                OnChannel();
        } else {
            const Choice choice{&m_m.channel.station, Search::FromFirst, true};
            if (m_onlyRemembered
                    ? FillList(m_v.station,
                               "SELECT DISTINCT STA FROM CALIBRATION WHERE NETWORK=? AND STA=?;",
                               {Code(m_v.network), veskarin::Code(m_m.channel.station)}, choice)
                    : FillList(m_v.station, "SELECT DISTINCT STA FROM CALIBRATION WHERE NETWORK=?;",
                               {Code(m_v.network)}, choice))
                OnStation();
        }
    }

    void OnChannel() {
        if (FillList(m_v.location,
                     "SELECT DISTINCT LOCATION FROM CALIBRATION WHERE STA=? AND NETWORK=? AND "
                     "CHAN=?;",
                     {Code(m_v.station), Code(m_v.network), Code(m_v.channel)},
                     {&m_m.channel.location, Search::FromFirst, true}))
            OnLocation();
    }

    std::vector<Param> FourCodes() const {
        return {Code(m_v.station), Code(m_v.network), Code(m_v.channel), Code(m_v.location)};
    }

    void OnLocation() {
        Statement stmt(m_db);
        if (!stmt.ok()) return;
        m_v.interval.Clear();
        TimestampColumn& start = stmt.BindTimestampColumn(1);
        TimestampColumn& end = stmt.BindTimestampColumn(2);
        const bool executed = stmt.Run(
            "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND NETWORK=? AND "
            "CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
            FourCodes());
        std::vector<std::string> entries;
        if (!executed) {
            Report(stmt.Failure());
        } else {
            while (stmt.Fetch()) {
                std::string entry = FormatTimestamp(start.value);
                if (!end.isNull()) entry += " / " + FormatTimestamp(end.value);
                entries.push_back(std::move(entry));
            }
        }
        stmt.CloseCursor();
        if (entries.empty()) {
            ClearBrowser(m_v);
            return;
        }
        // Latest first, as the query gives them.
        m_v.interval.Fill(std::move(entries), false);
        Select(m_v.interval, {&m_m.time, Search::FromFirst, false});
        OnInterval();
    }

    void OnInterval() {
        SQLSMALLINT sensUnit = 0;
        SQLSMALLINT freqUnit = 0;
        {
            Statement stmt(m_db);
            if (!stmt.ok()) return;
            DoubleColumn& sens = stmt.BindDoubleColumn(1);
            ShortColumn& idSens = stmt.BindShortColumn(2);
            DoubleColumn& freq = stmt.BindDoubleColumn(3);
            ShortColumn& idFreq = stmt.BindShortColumn(4);
            // The texts last: they are read whole, after the bound columns.
            TextColumn& sac = stmt.LongTextColumn(5);
            TextColumn& fap = stmt.LongTextColumn(6);
            std::vector<Param> values = FourCodes();
            values.push_back(Timestamp(ParseTimestamp(m_v.interval.Selected())));
            const bool executed = stmt.Run(
                "SELECT SENS,ID_SENS,FREQ,ID_FREQ,SAC,FAP FROM CALIBRATION WHERE "
                "STA=? AND NETWORK=? AND CHAN=? AND LOCATION=? AND STARTDATE=?;",
                values);
            bool shown = false;
            if (!executed) {
                Report(stmt.Failure());
            } else if (stmt.Fetch()) {
                // A row that holds only the other family is shown in the view of that family,
                // unless the operator has just chosen the view.
                const bool holdsSac = !sac.str().empty();
                const bool holdsFap = !fap.str().empty();
                if (!m_viewChosen && holdsSac != holdsFap) m_m.viewSac = holdsSac;
                // A NULL text leaves the buffer empty, a NULL number leaves it 0.
                m_v.row.text = ShownStoredText(m_m.viewSac ? sac.str() : fap.str());
                m_v.row.sens = FormatNumber("%lg", sens.value);
                m_v.row.freq = FormatNumber("%lg", freq.value);
                ++m_v.row.writes;
                sensUnit = idSens.value;
                freqUnit = idFreq.value;
                shown = true;
            }
            stmt.CloseCursor();
            if (!shown) {
                ClearBrowser(m_v);
                return;
            }
        }
        LookUpUnit("ID_SENS", "SELECT SENS_UNITS FROM ID_SENS WHERE ID_SENS=?;", sensUnit,
                   m_v.row.sensLabel, "SENS");
        LookUpUnit("ID_FREQ", "SELECT FREQ_UNITS FROM ID_FREQ WHERE ID_FREQ=?", freqUnit,
                   m_v.row.freqLabel, "FREQ");
        m_m.restoreSelection = false;
    }

    // Names the unit in `label` when the unit table has the code; the label stays as it was
    // otherwise.
    void LookUpUnit(const char* table, const char* sql, SQLSMALLINT code, std::string& label,
                    const char* name) {
        if (!m_db.TableExists(table)) return;
        Statement stmt(m_db);
        if (!stmt.ok()) return;
        TextColumn& unit = stmt.BindTextColumn(1, kNameSize);
        if (!stmt.Run(sql, {Short(code)})) {
            Report(stmt.Failure());
        } else if (stmt.Fetch()) {
            label = std::string(name) + " (" + unit.str() + ")";
            ++m_v.row.writes;
        }
        stmt.CloseCursor();
    }

    const DbConnection& m_db;
    BrowserMemory& m_m;
    BrowserView& m_v;
    Notices m_notices;
    bool m_viewChosen = false;  // the step is the operator's choice of the view
    const bool m_onlyRemembered;
    // The list of every station when it was read already, taken by the first fill that asks it.
    std::optional<std::vector<std::string>> m_allStations;
};

}  // namespace

Notices Browse(const DbConnection& db, BrowserStep step, BrowserMemory& memory, BrowserView& view,
               std::optional<std::vector<std::string>> allStations) {
    Cascade cascade(db, memory, view, Cascade::Stations::All, std::move(allStations));
    cascade.Run(step);
    return cascade.TakeNotices();
}

std::optional<std::vector<std::string>> ReadAllStations(const DbConnection& db) {
    Statement stmt(db);
    std::vector<std::string> codes;
    if (!stmt.ok() || !ReadCodes(stmt, kAllStations, {}, codes)) return std::nullopt;
    return codes;
}

ShowRowOutcome ShowExactRow(const DbConnection& db, const ChannelId& id, const std::string& time,
                            BrowserMemory& memory, BrowserView& view) {
    memory.restoreSelection = true;
    memory.channel = id;
    memory.time = time;
    auto shown = [&] {
        return view.network.Selected() == id.network && view.station.Selected() == id.station &&
               view.channel.Selected() == id.channel && view.location.Selected() == id.location &&
               SplitIntervalText(view.interval.Selected()).start == time;
    };
    // The row's own station first: a station list of the whole table costs a scan of it.
    // Where that does not land on the row, the whole cascade shows what the browser selects.
    const BrowserMemory remembered = memory;
    const BrowserView before = view;
    ShowRowOutcome outcome;
    {
        Cascade narrowed(db, memory, view, Cascade::Stations::Remembered);
        narrowed.Run(BrowserStep::Fill);
        outcome.notices = narrowed.TakeNotices();
    }
    if (outcome.notices.empty() && shown()) {
        outcome.shown = true;
        return outcome;
    }
    memory = remembered;
    view = before;
    outcome.notices = Browse(db, BrowserStep::Fill, memory, view);
    outcome.shown = shown();
    return outcome;
}

}  // namespace veskarin
