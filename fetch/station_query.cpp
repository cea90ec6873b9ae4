/*
 * Turns the service base, codes and times an operator gave into the single address to ask.
 * StationQueryUrl is the way in: it checks the base, then the codes, then the times, and gives up
 * at the first fault, with the text for the operator in `fault`. Times pass through
 * ServiceTimeText, which brings the accepted spellings to one form. Apart from the fixed list of
 * known services no state is kept, so calls do not affect one another.
 */
#include "fetch/station_query.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/stationxml.h"

namespace veskarin {

namespace {

// The result is a view into the caller's text and must not outlive it. Only spaces and tabs go; a
// line break stays, and a code holding one is then refused.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// FDSN codes are letters and digits ("--" for an empty location); the service adds "?", "*"
// and commas.  Anything else is refused rather than sent.
bool IsCodeSelection(std::string_view text) {
    // Ranges written out keep the test independent of the locale. Bytes of non-ASCII letters fail
    // too, so the Latin-1 conversion of an accepted code is exact. Empty text passes; the caller
    // skips it beforehand.
    for (char c : text) {
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '?' || c == '*' || c == ',' || c == '-';
        if (!fits) return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& KnownStationServices() {
    static const std::vector<std::string> services = {
        "https://service.iris.edu/fdsnws/station/1/",
        "https://geofon.gfz-potsdam.de/fdsnws/station/1/",
        "https://www.orfeus-eu.org/fdsnws/station/1/",
        "https://ws.resif.fr/fdsnws/station/1/",
        "https://webservices.ingv.it/fdsnws/station/1/",
        "https://eida.ethz.ch/fdsnws/station/1/",
        "https://eida.bgr.de/fdsnws/station/1/",
        "https://service.ncedc.org/fdsnws/station/1/",
        "https://service.scedc.caltech.edu/fdsnws/station/1/",
        "https://service.geonet.org.nz/fdsnws/station/1/",
    };
    return services;
}

std::optional<std::string> ServiceTimeText(std::string_view text) {
    text = Trimmed(text);
    // The StationXML reading has precedence; the program's own time text is tried only when that
    // fails.
    std::optional<SQL_TIMESTAMP_STRUCT> time = ParseStationXmlTime(text);
    if (!time) time = ReadTimestamp(text);
    if (!time) return std::nullopt;
    char out[48];
    // The fraction is not written, so 10:20:30.9 goes out as 10:20:30. With 16-bit fields the text
    // is at most 36 characters, which fits the buffer.
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", time->year, time->month,
                  time->day, time->hour, time->minute, time->second);
    return std::string(out);
}

std::optional<std::string> StationQueryUrl(const StationQuery& query, std::string& fault) {
    const std::string serviceText(Trimmed(query.service));
    // Strict mode makes a malformed address invalid instead of having Qt repair it into something
    // the operator did not type.
    QUrl url(QString::fromStdString(serviceText), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A query already in the base would be replaced by setQuery below, so it is refused here
    // rather than lost silently.
    if (serviceText.empty() || !url.isValid() || (scheme != "https" && scheme != "http") ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment()) {
        fault = Tr("Неправильный адрес службы: «") + serviceText +
                Tr("» (нужен адрес вида https://сервер/fdsnws/station/1/)");
        return std::nullopt;
    }
    // The base names the service; its query method is "query" under it.
    QString path = url.path();
    // Both ".../station/1" and ".../station/1/" become ".../station/1/query", and a base that
    // already ends in "/query" stays as it is.
    if (!path.endsWith(QLatin1String("/query"))) {
        if (!path.endsWith('/')) path += '/';
        path += QLatin1String("query");
    }
    url.setPath(path);

    QUrlQuery items;
    // The table holds references into `query`, and its labels are translated only when a fault
    // message is built.
    const struct {
        const char* key;
        const std::string& value;
        std::string_view label;
    } codes[] = {{"network", query.network, TrNoop("сети")},
                 {"station", query.station, TrNoop("станции")},
                 {"location", query.location, TrNoop("места (location)")},
                 {"channel", query.channel, TrNoop("канала")}};
    for (const auto& code : codes) {
        const std::string_view value = Trimmed(code.value);
        if (value.empty()) continue;
        if (!IsCodeSelection(value)) {
            fault = Tr("Код ") + Tr(code.label) + " «" + std::string(value) +
                    Tr("»: допустимы латинские буквы, цифры, «-», знаки подстановки «?» и «*» и "
                       "запятая между кодами");
            return std::nullopt;
        }
        items.addQueryItem(QString::fromLatin1(code.key),
                           QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
    }
    const struct {
        const char* key;
        const std::string& value;
        std::string_view label;
    } times[] = {{"starttime", query.starttime, TrNoop("начала")},
                 {"endtime", query.endtime, TrNoop("конца")}};
    for (const auto& time : times) {
        if (Trimmed(time.value).empty()) continue;
        const std::optional<std::string> text = ServiceTimeText(time.value);
        if (!text) {
            fault = Tr("Неправильное время ") + Tr(time.label) + " «" +
                    std::string(Trimmed(time.value)) +
                    Tr("» (нужно гггг.мм.дд чч:мм:сс или гггг-мм-ддTчч:мм:сс)");
            return std::nullopt;
        }
        items.addQueryItem(QString::fromLatin1(time.key), QString::fromStdString(*text));
    }
    items.addQueryItem("level", "response");
    items.addQueryItem("format", "xml");
    url.setQuery(items);
    // Items keep the order they were added in: network IU and station ANMO give
    // "?network=IU&station=ANMO&level=response&format=xml".
    return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace veskarin
