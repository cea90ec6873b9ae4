/*
 * Asks a web service for StationXML over HTTP and turns the answer into an outcome with a message
 * for the user, and then into a ResponseFile. FetchStationXml builds the address, Fetcher runs the
 * transfer in a local event loop, and Outcome sorts the resulting Transfer. FetchedResponseFile
 * comes afterwards and uses up the body of that result. One clock, started with the Fetcher,
 * limits the first request, the wait and the retry together. Timers, cancellation and the checks
 * made during a transfer end it through one lambda, which acts on the first reason only.
 */
#include "fetch/station_fetch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

#include "formats/translate.h"
#include "formats/version.h"
#include "import/stationxml.h"

namespace veskarin {

namespace {

// Bounds how long a cancel can go unnoticed while no data arrives.
constexpr int kCancelPollMs = 100;
// Counted in bytes of the raw answer, before line ends are rewritten.
constexpr std::size_t kMostServiceText = 2000;

// One request and its answer, as far as it came.
struct Transfer {
    // Stays 0 when no HTTP answer came at all; Outcome relies on that to tell a network failure
    // from a refusal.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::string errorText;
    std::string body;
    std::optional<int> retryAfter;  // seconds
    std::optional<std::string> refusedRedirect;
    bool cancelled = false, connectTimedOut = false, overallTimedOut = false, overLimit = false;
};

// A redirect is followed to https anywhere, or to the host asked (any scheme or port).
bool RedirectAllowed(const QUrl& from, const QUrl& to) {
    // `from` is the address first asked, not the previous hop. After a redirect to https on
    // another host, a further one to plain http on that host is refused.
    return to.scheme().compare("https", Qt::CaseInsensitive) == 0 ||
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

// Retry-After as seconds: a number of seconds, or an HTTP date.
std::optional<int> RetryAfterSeconds(const QByteArray& value) {
    if (value.isEmpty()) return std::nullopt;
    bool number = false;
    const long long seconds = value.trimmed().toLongLong(&number);
    // The cap of 86400 seconds, one day, also keeps the value within int: "120" gives 120,
    // "100000" gives 86400, and a negative number counts as no header.
    if (number) return seconds < 0 ? std::nullopt : std::optional<int>(int(std::min(seconds, 86400LL)));
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(value.trimmed()), Qt::RFC2822Date);
    if (!at.isValid()) return std::nullopt;
    // A date already past gives 0, which means retry at once.
    return static_cast<int>(std::clamp<qint64>(QDateTime::currentDateTimeUtc().secsTo(at), 0, 86400));
}

// The service's own text of an error answer: its printable part, shortened.
std::string ServiceText(std::string_view body) {
    std::string text;
    for (char c : body.substr(0, kMostServiceText)) {
        // Dropping every CR here lets the second loop write exactly one before each LF. "a\r\n\tb"
        // becomes "a\n b" and then "a\r\n b".
        if (c == '\r') continue;
        // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from comparing as negative
        // numbers and being blanked as control characters.
        text += (c == '\t' || (static_cast<unsigned char>(c) < 0x20 && c != '\n')) ? ' ' : c;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.erase(0, 1);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    if (body.size() > kMostServiceText) crlf += "…";
    return crlf;
}

// Runs requests one at a time against a shared time budget. Settings and watch are held by
// reference, so both must outlive the object.
class Fetcher {
public:
    Fetcher(const FetchSettings& settings, const FetchWatch& watch)
        : m_settings(settings), m_watch(watch) {
        m_clock.start();
    }

    bool Cancelled() const { return m_watch.cancelled && m_watch.cancelled(); }
    qint64 MsLeft() const {
        // Never negative: with a limit of 60 s and 45 s gone it gives 15000, and past the limit 0.
        // The product is computed in 64 bits.
        return std::max<qint64>(0, qint64{m_settings.overallTimeoutSeconds} * 1000 - m_clock.elapsed());
    }

    Transfer Run(const QUrl& url) {
        Transfer t;
        QNetworkRequest request(url);
        // Under this policy Qt holds each redirect until redirectAllowed is emitted, which the
        // redirected handler below does for permitted targets.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(5);
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("Veskarin/%1").arg(QString::fromLatin1(ProgramVersion() + 1)));
        request.setRawHeader("Accept", "application/xml, text/xml, text/plain");
        // Accept-Encoding is left to Qt, which asks for gzip and deflate and unpacks the answer;
        // the size unpacked is bounded by maxBytes, not by Qt's ratio of packed to unpacked.
        request.setDecompressedSafetyCheckThreshold(-1);
        QNetworkReply* reply = m_manager.get(request);
        QEventLoop loop;
        QTimer connectTimer, overallTimer, poll;
        connectTimer.setSingleShot(true);
        overallTimer.setSingleShot(true);
        bool stopped = false;
        auto stop = [&](bool& why) {
            if (stopped) return;  // a reply is aborted once, from the loop, not inside its signal
            // The flag of the first reason is set at once and later reasons are ignored, so a
            // timeout during an abort cannot change what the user is told. The abort makes the
            // reply emit finished, which ends the loop.
            stopped = why = true;
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        };
        QObject::connect(&connectTimer, &QTimer::timeout, [&] { stop(t.connectTimedOut); });
        QObject::connect(&overallTimer, &QTimer::timeout, [&] { stop(t.overallTimedOut); });
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (Cancelled()) stop(t.cancelled);
        });
        // Once the request is sent, only the overall timer limits the wait for an answer.
        QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
        QObject::connect(reply, &QNetworkReply::redirected, [&, reply](const QUrl& to) {
            if (RedirectAllowed(url, to)) {
                emit reply->redirectAllowed();
                return;
            }
            t.refusedRedirect = to.toString().toStdString();
            // stop() needs a flag to raise, but the address stored in t.refusedRedirect already
            // records the reason, so a throwaway one serves.
            bool refused = false;
            stop(refused);
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [&, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // A declared length over the limit ends the transfer early. Answers that declare none
            // are caught by the running count in readyRead.
            if (length.isValid() && length.toULongLong() > m_settings.maxBytes) stop(t.overLimit);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, [&, reply] {
            const QByteArray piece = reply->readAll();
            if (stopped) return;
            // Checked before appending, so the body never exceeds maxBytes: with a limit of 100,
            // 90 held and 20 arriving, the body stays at 90 and the transfer stops.
            if (t.body.size() + std::size_t(piece.size()) > m_settings.maxBytes) {
                stop(t.overLimit);
                return;
            }
            t.body.append(piece.constData(), static_cast<std::size_t>(piece.size()));
            if (Cancelled()) stop(t.cancelled);
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress,
                         [&](qint64 received, qint64 total) {
                             if (m_watch.progress) m_watch.progress(received, total);
                         });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A setting of 0 or less still allows one second to connect.
        connectTimer.start(std::max(1, m_settings.connectTimeoutSeconds) * 1000);
        // On the retry this is what the first request and the wait have left over, not a fresh
        // limit.
        overallTimer.start(static_cast<int>(MsLeft()));
        poll.start(kCancelPollMs);
        // If the reply had already finished, its signal would be gone and the loop would never be
        // told to quit.
        if (!reply->isFinished()) loop.exec();
        // Picks up bytes that no readyRead delivered, under the same limit. An aborted reply is
        // closed and has nothing more to read.
        if (!t.overLimit && reply->isOpen()) {
            const QByteArray rest = reply->readAll();
            if (t.body.size() + std::size_t(rest.size()) > m_settings.maxBytes)
                t.overLimit = true;
            else
                t.body.append(rest.constData(), static_cast<std::size_t>(rest.size()));
        }
        t.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        t.error = reply->error();
        t.errorText = reply->errorString().toStdString();
        t.retryAfter = RetryAfterSeconds(reply->rawHeader("Retry-After"));
        reply->deleteLater();
        return t;
    }

    // Waits `seconds` (or until cancelled, or the overall time is up); false when the wait was
    // cut short.
    bool Wait(int seconds) {
        // A delay that would use up the remaining time is not begun: 30 s with 25000 ms left
        // returns false at once.
        if (qint64{seconds} * 1000 >= MsLeft()) return false;
        QEventLoop loop;
        QTimer done, poll;
        bool cancelled = false;
        done.setSingleShot(true);
        QObject::connect(&done, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (Cancelled()) {
                cancelled = true;
                loop.quit();
            }
        });
        done.start(seconds * 1000);
        poll.start(kCancelPollMs);
        loop.exec();
        return !cancelled;
    }

private:
    const FetchSettings& m_settings;
    const FetchWatch& m_watch;
    QNetworkAccessManager m_manager;
    QElapsedTimer m_clock;
};

// The order of tests matters. A stopped transfer may already carry status 200 and also has an
// error of its own, so the reasons for stopping are tested before the status. The body is moved
// out of `t` on success.
StationFetch Outcome(StationFetch r, Transfer& t, const FetchSettings& s, bool retried) {
    r.httpStatus = t.status;
    auto failed = [&](std::string message) {
        r.outcome = FetchOutcome::Failed;
        r.message = std::move(message);
        return r;
    };
    if (t.cancelled) {
        r.outcome = FetchOutcome::Cancelled;
        return r;
    }
    if (t.refusedRedirect)
        return failed(Tr("Сервер перенаправил запрос на адрес, по которому программа не переходит "
                         "(переход возможен только на https или на тот же сервер):") +
                      "\r\n" + *t.refusedRedirect);
    if (t.overLimit) return failed(Tr(kStationXmlTooLargeText));
    if (t.connectTimedOut)
        return failed(Tr("Сервер не ответил за ") + std::to_string(s.connectTimeoutSeconds) +
                      Tr(" с: соединение не установлено"));
    if (t.overallTimedOut)
        return failed(Tr("Ответ сервера не получен целиком за ") +
                      std::to_string(s.overallTimeoutSeconds) + Tr(" с"));
    const int status = t.status;
    if (status == 200) {
        if (t.error == QNetworkReply::NoError) {
            r.outcome = FetchOutcome::Answer;
            r.body = std::move(t.body);
            return r;
        }
        // Cut short: what came is read so that the reader says what is wrong with it.
        StationXmlRead read = ReadStationXmlBuffer(t.body.data(), t.body.size());
        // If the reader accepts the partial body, the message reports the broken transfer;
        // otherwise the reader's own message is used.
        return failed(read.status == STATIONXML_OK ? Tr("Ответ сервера оборван: ") + t.errorText
                                                   : read.message);
    }
    // Both statuses are reported as an absence of data rather than as an error.
    if (status == 204 || status == 404) {
        r.outcome = FetchOutcome::NoData;
        r.message = Tr(kNoDataText);
        return r;
    }
    // Set for all remaining statuses; the last branch changes it to Failed when there was no HTTP
    // status.
    r.outcome = FetchOutcome::Refused;
    const std::string code = std::to_string(status);
    const std::string text = ServiceText(t.body);
    if (status == 400) {
        r.message = Tr("Служба отклонила запрос (ответ 400):");
        if (!text.empty()) r.message += "\r\n" + text;
    } else if (status == 413) {
        r.message = Tr("Запрос слишком велик для службы (ответ 413): сузьте выбор — меньше сетей, "
                       "станций или каналов, без знаков подстановки или короче интервал времени");
    } else if (status == 429 || status == 503) {
        r.message = Tr("Служба занята (ответ ") + code +
                    (retried ? Tr(") и после повторной попытки; попробуйте позже")
                             : Tr("); попробуйте позже"));
    } else if (status >= 500) {
        r.message = Tr("Ошибка на сервере службы (ответ ") + code + ")";
        if (!text.empty()) r.message += ":\r\n" + text;
    } else if (status > 0) {
        r.message = Tr("Неожиданный ответ службы: ") + code;
        if (!text.empty()) r.message += "\r\n" + text;
    } else {
        return failed(Tr("Не удалось получить ответ службы: ") + t.errorText);
    }
    return r;
}

}  // namespace

StationFetch FetchStationXml(const StationQuery& query, const FetchSettings& settings,
                             const FetchWatch& watch) {
    StationFetch r;
    std::string fault;
    const std::optional<std::string> url = StationQueryUrl(query, fault);
    if (!url) {
        r.message = fault;
        return r;
    }
    r.url = *url;
    // The companion has no application object; Qt's network needs one for its event loop.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv for its whole life, so they are static
    // rather than temporaries.
    static char name[] = "veskarin";
    static char* argv[] = {name, nullptr};
    // Declared before the fetcher, so it is destroyed after the network manager that needs it. An
    // application that already exists is used and left alone.
    std::optional<QCoreApplication> own;
    if (!QCoreApplication::instance()) own.emplace(argc, argv);
    // This setting applies to the whole process, not only to this request.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    Fetcher fetcher(settings, watch);
    // The address is already percent-encoded, so it is parsed as such and not encoded a second
    // time.
    const QUrl asked = QUrl::fromEncoded(QByteArray::fromStdString(*url), QUrl::StrictMode);
    Transfer t = fetcher.Run(asked);
    // Without a usable Retry-After there is no second attempt, and the busy answer is reported at
    // once.
    if ((t.status == 429 || t.status == 503) && t.retryAfter && !t.cancelled) {
        // One retry after the delay the service asks for, at most the longest wait.
        if (!fetcher.Wait(std::min(*t.retryAfter, settings.maxRetryWaitSeconds))) {
            // Wait returns false both for a cancel and for too little time. Only a cancel changes
            // the outcome; otherwise the first busy answer is reported as not retried.
            if (fetcher.Cancelled()) t.cancelled = true;
            return Outcome(std::move(r), t, settings, false);
        }
        // The second answer replaces the first completely, so the outcome speaks of the retry
        // alone.
        t = fetcher.Run(asked);
        return Outcome(std::move(r), t, settings, true);
    }
    return Outcome(std::move(r), t, settings, false);
}

ResponseFile FetchedResponseFile(StationFetch& fetch) {
    ResponseFile file;
    file.fileName = fetch.url;
    switch (fetch.outcome) {
    case FetchOutcome::Cancelled: file.status = LOAD_CANCELLED; return file;
    case FetchOutcome::Answer: break;
    // Covers no data, refusal and failure alike: each becomes an invalid file carrying the fetch's
    // message.
    default:
        file.status = LOAD_INVALID;
        file.message = fetch.message;
        return file;
    }
    StationXmlRead read = ReadStationXmlBuffer(fetch.body.data(), fetch.body.size());
    // Swapping with an empty string releases the memory, where clear() would usually keep the
    // capacity. The fetch has no body afterwards, so a second call cannot read it again.
    std::string().swap(fetch.body);
    file = StationXmlResponseOfRead(std::move(read), fetch.url);
    // The reader's failures of a file it could not open do not arise for an answer in memory.
    if (file.status == LOAD_CANNOT_READ) file.status = LOAD_INVALID;
    return file;
}

}  // namespace veskarin
