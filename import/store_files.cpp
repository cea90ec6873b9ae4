#include "import/store_files.h"

#include <algorithm>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "db/statement_pool.h"
#include "formats/file_header.h"
#include "formats/stored_form.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/file_loader.h"
#include "import/sitechan_lookup.h"
#include "model/response_check.h"
#include "response/calib_value.h"

namespace veskarin {

namespace {

// The last failure the notices tell, translated as its box would show it; empty when none.
std::string LastFailure(const Notices& notices) {
    for (auto n = notices.rbegin(); n != notices.rend(); ++n)
        if (n->kind == NoticeKind::Warning || n->kind == NoticeKind::Error)
            return WithLf(TrLines(n->text));
    return {};
}

BlockStoreResult Refused(std::string message) {
    BlockStoreResult r;
    r.badInput = true;
    r.message = std::move(message);
    return r;
}

// The result of a block's store, its failure told by the notices it carries.
BlockStoreResult ResultOfStore(StoreOutcome stored) {
    BlockStoreResult result;
    auto fail = [&](std::string message) {
        result.kind = BlockStoreResult::Failed;
        result.message = std::move(message);
        return result;
    };
    const std::string lastFailure = LastFailure(stored.notices);
    result.notices = std::move(stored.notices);
    result.refused = result.badInput = stored.refused;
    switch (stored.step) {
    case StoreStep::Refused: result.badInput = true; return fail(Tr(kRequiredFieldsText));
    case StoreStep::Failed:
    case StoreStep::Cancelled:
        return fail(lastFailure.empty() ? Tr("нет подключения к базе данных") : lastFailure);
    case StoreStep::Inserted: result.kind = BlockStoreResult::Inserted; return result;
    case StoreStep::Written:
        if (!stored.written.ok) return fail(lastFailure);
        result.kind = stored.written.filled ? BlockStoreResult::Filled : BlockStoreResult::Replaced;
        result.deleted = stored.written.deleted;
        result.closed = stored.written.closed;
        return result;
    }
    return result;
}

// The interval the dialog proposes over existing rows: the epoch's start and end, unless
// options.interval gives one.
IntervalProposal ProposalOf(const StoreFileOptions& o) {
    return [&o](const ResponseRow&, const Interval& interval) {
        if (o.interval) {
            const IntervalText typed = SplitIntervalText(*o.interval);
            // the open entry of the interval list, as the dialog takes it: no end
            if (typed.end && IsOpenIntervalEnd(*typed.end))
                return std::pair{typed.start, std::string()};
            return std::pair{typed.start, typed.end.value_or(std::string())};
        }
        return std::pair{FormatTimestamp(interval.start),
                         interval.end ? FormatTimestamp(*interval.end) : std::string()};
    };
}

// The most blocks a unit of several channels stores: a few dozen, each channel's lock held to
// the unit's end; where the unit takes the database's write lock instead, whatever channels it
// has, its cost is mostly its commit, and it takes a few thousand.
std::size_t BlocksAUnit(const DbConnection& db) {
    return db.Dialect().locking == ChannelLocking::WriteLock ? 4096 : 64;
}

ChannelId CodesOf(const StoreRequest& r) {
    const ChannelId& id = r.epoch.id;
    return StoredCodes(id.network, id.station, id.channel, id.location);
}

// Whether a unit of `run` that has reached `most` requests ends before `next`.  A channel's
// epochs are kept in one unit, up to twice as many: a channel's later epochs in the next unit
// would meet its rows there and run their own statements.
bool UnitEndsBefore(const std::vector<StoreRequest>& run, const StoreRequest& next,
                    std::size_t most) {
    return run.size() >= most &&
           (run.size() >= 2 * most || CodesOf(next) != CodesOf(run.back()));
}

// The requests of the blocks from `first` on that can be stored in one unit: consecutive,
// loaded whole, needing no SITECHAN row, about `most` of them (the last channel's epochs
// kept together) and, with `oneChannel`, at most `most` of the first one's channel.
std::vector<StoreRequest> RequestRun(const ResponseFile& file, std::size_t first,
                                     const StoreFileOptions& o, std::size_t most, bool oneChannel) {
    std::vector<StoreRequest> run;
    for (std::size_t i = first; i < file.blocks.size() && (!oneChannel || run.size() < most);
         ++i) {
        StoreRequest request;
        std::string ignored;
        if (!RequestOfBlock(nullptr, file, i, o, request, ignored)) break;
        if (oneChannel && !run.empty() && CodesOf(request) != CodesOf(run[0])) break;
        if (!oneChannel && UnitEndsBefore(run, request, most)) break;
        run.push_back(std::move(request));
    }
    return run;
}

// Before a unit: false when the caller asks to stop; a connection the unit before lost is
// opened again.  One that could not be opened stays closed: every later unit fails at once,
// without asking again.
bool GoOn(DbConnection& db, const std::function<bool()>& stop,
          const std::function<bool()>& reconnect) {
    if (stop && stop()) return false;
    if (reconnect && db.IsOpen() && db.ConnectionLost()) {
        reconnect();
        db.m_lastFailure = {};
    }
    return true;
}

// Block `index` alone, in a locked unit of its own.
BlockStoreResult StoreBlock(DbConnection& db, const ResponseFile& file, std::size_t index,
                            const StoreFileOptions& o) {
    StoreRequest request;
    std::string refusal;
    if (!RequestOfBlock(&db, file, index, o, request, refusal)) return Refused(refusal);
    return ResultOfStore(StoreResponseAtOnce(db, request, ProposalOf(o)));
}

}  // namespace

bool EpochOfBlock(const ResponseFile& file, std::size_t index, ChannelEpoch& epoch, bool& timed,
                  std::string& refusal) {
    const ResponseBlock& block = file.blocks[index];
    if (!block.epoch.refusal.empty()) {
        refusal = block.epoch.refusal;
        return false;
    }
    if (block.rejected) {
        refusal = Tr(kWrongFormatText);
        return false;
    }
    epoch = block.epoch;
    // The time as the panel's edit reads it: the store's reading of the stated text.
    const std::string time = block.stated.time.value_or("");
    timed = !time.empty();
    epoch.interval = IntervalFromTimeText(time);
    return true;
}

bool RequestOfBlock(const DbConnection* db, const ResponseFile& file, std::size_t index,
                    const StoreFileOptions& o, StoreRequest& request, std::string& refusal) {
    request = {};
    ChannelEpoch& epoch = request.epoch;
    if (!EpochOfBlock(file, index, epoch, request.timed, refusal)) return false;
    // A time text given instead of the block's, read as the panel's edit is read.
    auto takeTime = [&](const std::string& text) {
        request.timed = !text.empty();
        epoch.interval = IntervalFromTimeText(text);
        // the dashed form the date editor writes is read as that form, the open entry as
        // an interval without end
        const IntervalText t = SplitIntervalText(text);
        if (const auto start = ReadTimestamp(t.start)) epoch.interval.start = *start;
        if (t.end && IsOpenIntervalEnd(*t.end))
            epoch.interval.end.reset();
        else if (const auto end = t.end ? ReadTimestamp(*t.end) : std::nullopt)
            epoch.interval.end = *end;
    };
    if (file.layout == LAYOUT_NONE) {
        if (!db) return false;
        if (const auto row = LookupSitechan(*db, FileNameOf(file.fileName))) {
            epoch.id.station = row->station;
            epoch.id.channel = row->channel;
            if (row->location) epoch.id.location = *row->location;
            if (o.sitechanDate && row->loadDate && row->loadDate->year > 0)
                takeTime(FormatTimestamp(*row->loadDate));
        }
    }
    for (auto [field, value] : {std::pair{&epoch.id.network, &o.network},
                                {&epoch.id.station, &o.station},
                                {&epoch.id.channel, &o.channel},
                                {&epoch.id.location, &o.location}})
        if (*value) *field = **value;
    if (o.time) takeTime(*o.time);
    // A time given instead of the block's is read as every time text is: a date that does
    // not exist is refused before anything is written.
    for (const std::optional<std::string>* given : {&o.time, &o.interval}) {
        if (!*given) continue;
        refusal = IntervalTextFault(**given);
        if (!refusal.empty()) return false;
    }

    const FileFormat family = IsPoleZero(epoch.response) ? FileFormat::Sac : FileFormat::FapKvq;
    const CalibResult calib = UpdateCalib(family, epoch.text, o.freq, o.calibUnits, o.freqUnits);
    if (calib.outcome == CALIB_REJECTED) {
        refusal = Tr(kWrongFormatText);
        return false;
    }
    // SENS from CALIB as the panel's edit shows it, so the row is the window's to the bit.
    request.values = RowValuesOfTexts(calib.outcome == CALIB_VALUE ? calib.text : std::string(),
                                      o.freq, o.calibUnits, o.freqUnits);
    // A header without a body was loaded whole; its response is checked here with the SENS.
    std::vector<std::string> faults = CheckResponseWithText(epoch.response, epoch.text);
    if (std::string sens = CheckSens(request.values.sens); !sens.empty()) faults.push_back(sens);
    if (!faults.empty()) {
        refusal = ResponseFaultsText(file.fileName, file.blocks.size() > 1 ? index + 1 : 0, faults);
        return false;
    }
    return true;
}

std::vector<BlockStoreResult> StoreFileBlocks(DbConnection& db, const ResponseFile& file,
                                              const StoreFileOptions& o,
                                              std::optional<std::size_t> block,
                                              const StoreFileEvents& events) {
    std::vector<BlockStoreResult> results;
    auto add = [&](BlockStoreResult r, std::size_t i) {
        if (file.blocks.size() > 1) r.block = i + 1;
        results.push_back(std::move(r));
    };
    // The results told so far: up to the first refused one, which the file's later epochs
    // may still let in, or with `all` every one.
    std::size_t told = 0;
    auto tell = [&](bool all) {
        for (; told < results.size() && (all || !results[told].refused); ++told)
            if (events.decided) events.decided(results[told]);
    };
    // Before each unit: whether to go on at all, with the connection opened again if lost.
    auto goOn = [&] { return GoOn(db, events.stop, events.reconnect); };
    // The blocks run the same few statements over and over: each is prepared once.  A new
    // connection empties the pool, whose handles were the old one's.
    StatementPool prepared(db);
    if (block) {
        if (goOn()) add(StoreBlock(db, file, *block, o), *block);
        tell(true);
        return results;
    }
    const IntervalProposal propose = ProposalOf(o);
    // Blocks are stored a few dozen at a time in one unit holding all their channels' locks;
    // where such a unit fails, those blocks go a channel at a time: the epochs of a channel
    // follow one another and are stored in one unit of their own.  Either way with the same
    // rows, notices and results as one block after another.
    std::size_t aChannelAtATime = 0;  // the blocks before this go a channel at a time
    // While a unit is stored, the requests of the next one are made on another thread: it
    // starts where this one ends when this one stores all its blocks, as it nearly always does.
    const std::size_t most = BlocksAUnit(db);
    std::future<std::vector<StoreRequest>> ahead;
    std::size_t aheadAt = 0;
    auto runAt = [&](std::size_t at) {
        if (ahead.valid()) {
            std::vector<StoreRequest> made = ahead.get();
            if (aheadAt == at) return made;
        }
        return RequestRun(file, at, o, most, false);
    };
    bool stopped = false;
    for (std::size_t i = 0; i < file.blocks.size() && !stopped;) {
        if (i >= aChannelAtATime) {
            const std::vector<StoreRequest> run = runAt(i);
            if ((stopped = !goOn())) break;
            if (run.size() > 1 && i + run.size() < file.blocks.size()) {
                aheadAt = i + run.size();
                // (Without a thread the next requests are made when they are needed.)
                try {
                    ahead = std::async(std::launch::async, RequestRun, std::cref(file), aheadAt,
                                       std::cref(o), most, false);
                } catch (const std::system_error&) {
                }
            }
            std::vector<StoreOutcome> stored = StoreChannelsAtOnce(db, run, propose);
            for (std::size_t k = 0; k < stored.size(); ++k)
                add(ResultOfStore(std::move(stored[k])), i + k);
            tell(false);
            if (!stored.empty()) {
                i += stored.size();
                continue;
            }
            aChannelAtATime = i + std::max<std::size_t>(run.size(), 1);
        }
        const std::vector<StoreRequest> run = RequestRun(file, i, o, aChannelAtATime - i, true);
        std::size_t settled = 0;
        if (run.size() > 1) {
            if ((stopped = !goOn())) break;
            for (StoreOutcome& stored : StoreChannelAtOnce(db, run, propose))
                add(ResultOfStore(std::move(stored)), i + settled++);
            tell(false);
        }
        if (settled > 0) {
            i += settled;
            continue;
        }
        // One by one: this block, or the whole run when its unit failed part of the way.
        const std::size_t end = i + std::max<std::size_t>(run.size(), 1);
        for (; i < end && !(stopped = !goOn()); ++i) {
            add(StoreBlock(db, file, i, o), i);
            tell(false);
        }
    }
    // A data centre's updated history closes a stored open row by an epoch of the same start
    // and adds a newer one after it: in the file's order the first is refused, the row it
    // meets being still open.  An epoch refused so is stored again once the file's later
    // epochs were, latest first, and its result is that of the second try.
    for (std::size_t k = results.size(); k-- > 0 && !stopped;) {
        if (!results[k].refused) continue;
        const bool laterStored = std::any_of(
            results.begin() + static_cast<std::ptrdiff_t>(k) + 1, results.end(),
            [](const BlockStoreResult& r) { return r.kind != BlockStoreResult::Failed; });
        if (!laterStored) continue;
        if ((stopped = !goOn())) break;
        results[k] = StoreBlock(db, file, k, o);
        if (file.blocks.size() > 1) results[k].block = k + 1;
    }
    tell(true);
    return results;
}

std::vector<std::vector<BlockStoreResult>> StoreFiles(DbConnection& db,
                                                      std::span<const FileToStore> files,
                                                      const StoreFilesEvents& events) {
    std::vector<std::vector<BlockStoreResult>> stored;
    // The batch's statements prepared once for all its files.
    StatementPool prepared(db);
    bool stopped = false;
    // A file's results once final, told unless a file's own store told them as it went.
    auto finish = [&](std::vector<BlockStoreResult> results, bool told) {
        const std::size_t i = stored.size();
        if (!told && events.decided)
            for (const BlockStoreResult& r : results) events.decided(i, r);
        stored.push_back(std::move(results));
        if (events.done) events.done(i);
    };
    // A file on its own, by StoreFileBlocks; its results told as it goes.
    auto storeAlone = [&](const ResponseFile& file, const FileToStore& f) {
        const std::size_t i = stored.size();
        StoreFileEvents own;
        own.stop = events.stop;
        own.reconnect = events.reconnect;
        if (events.decided)
            own.decided = [&, i](const BlockStoreResult& r) { events.decided(i, r); };
        std::vector<BlockStoreResult> results = StoreFileBlocks(db, file, f.options, f.block, own);
        // Fewer results than blocks: the caller asked to stop.
        if (results.size() < (f.block ? 1 : file.blocks.size())) {
            stopped = true;
            if (!results.empty()) stored.push_back(std::move(results));
            return;
        }
        finish(std::move(results), true);
    };
    // Files of one block each that need no SITECHAN row, of one options.interval, go a few
    // dozen at a time in one unit holding all their channels' locks, as a file's blocks do.
    // Either way with the same rows, notices and results as one file after another.
    std::vector<std::pair<const FileToStore*, ResponseFile>> waiting;
    std::vector<StoreRequest> run;
    auto storeWaiting = [&] {
        // The unit is of the files from `at` to `end`; where it failed on a file's own
        // statements, `held` is that file's outcome, told once those before it are stored.
        std::size_t at = 0, end = run.size();
        std::optional<StoreOutcome> held;
        auto tellHeld = [&] {
            if (held && !stopped) {
                finish({ResultOfStore(std::move(*held))}, false);
                ++at;
            }
            held.reset();
            end = run.size();
        };
        while (at < run.size() && !stopped) {
            if (end - at < 2) {
                if (end > at) {
                    storeAlone(waiting[at].second, *waiting[at].first);
                    ++at;
                }
                tellHeld();
                continue;
            }
            if (!GoOn(db, events.stop, events.reconnect)) {
                stopped = true;
                break;
            }
            std::optional<EpochFailure> failed;
            std::vector<StoreOutcome> outcomes =
                StoreChannelsAtOnce(db, std::span(run).subspan(at, end - at),
                                    ProposalOf(waiting[at].first->options), &failed);
            if (!outcomes.empty()) {
                for (StoreOutcome& outcome : outcomes) {
                    finish({ResultOfStore(std::move(outcome))}, false);
                    ++at;
                }
                tellHeld();
            } else if (failed) {
                // The files before it again; a file's outcome held before is dropped, and
                // that file goes again after them.
                held = std::move(failed->outcome);
                end = at + failed->epoch;
            } else {
                held.reset();
                for (; at < end && !stopped; ++at)
                    storeAlone(waiting[at].second, *waiting[at].first);
                end = run.size();
            }
        }
        waiting.clear();
        run.clear();
    };
    for (const FileToStore& f : files) {
        if (stopped) break;
        const std::optional<FileFormat> format = f.options.format;
        ResponseFile file = ReadResponseFile(f.path, [&] { return format; });
        std::string refusal = file.status != LOAD_OK ? ReadFailureText(f.path, file)
                              : events.prepare       ? events.prepare(f, file)
                                                     : std::string();
        StoreRequest request;
        std::string ignored;
        if (refusal.empty() && file.blocks.size() == 1 && !f.block &&
            RequestOfBlock(nullptr, file, 0, f.options, request, ignored)) {
            if ((!waiting.empty() && waiting[0].first->options.interval != f.options.interval) ||
                UnitEndsBefore(run, request, BlocksAUnit(db)))
                storeWaiting();
            waiting.emplace_back(&f, std::move(file));
            run.push_back(std::move(request));
            continue;
        }
        storeWaiting();
        if (stopped || (events.stop && events.stop())) {
            stopped = true;
            break;
        }
        if (!refusal.empty())
            finish({Refused(refusal)}, false);
        else
            storeAlone(file, f);
    }
    storeWaiting();
    return stored;
}

}  // namespace veskarin
