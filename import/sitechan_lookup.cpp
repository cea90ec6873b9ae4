#include "import/sitechan_lookup.h"

#include "db/statement.h"
#include "formats/translate.h"

namespace veskarin {

std::optional<SitechanRow> LookupSitechan(const DbConnection& db, std::string_view fileName) {
    if (fileName.size() >= kNameSize || !db.TableExists("SITECHAN")) return std::nullopt;
    Statement stmt(db);
    if (!stmt.ok()) return std::nullopt;
    TextColumn& station = stmt.BindTextColumn(1, kCodeSize);
    TextColumn& channel = stmt.BindTextColumn(2, kCodeSize);
    TimestampColumn& loadDate = stmt.BindTimestampColumn(3);
    const bool hasLcode = db.ColumnExists("SITECHAN", "LCODE");
    TextColumn* location = hasLcode ? &stmt.BindTextColumn(4, kCodeSize) : nullptr;
    if (!stmt.Run(hasLcode ? "SELECT STA,CHAN,LDDATE,LCODE FROM SITECHAN WHERE CALIBFILE=?;"
                           : "SELECT STA,CHAN,LDDATE FROM SITECHAN WHERE CALIBFILE=?;",
                  {FileName(fileName)}) ||
        !stmt.Fetch())
        return std::nullopt;
    SitechanRow row{station.str(), channel.str(), std::nullopt, std::nullopt};
    if (location) row.location = location->str();
    if (!loadDate.isNull()) row.loadDate = loadDate.value;
    return row;
}

std::string SitechanDateQuestion(std::string_view loadDateText, std::string_view fileTimeText) {
    std::string text = Tr("В таблице SITECHAN заполнено поле LDDATE.") + "\r\n" +
                       Tr("Вы хотите взять время из базы?") + "\r\n" +
                       Tr("Если нет, то время будет взято из времени создания файла.") + "\r\n" +
                       Tr("Время взятое из таблицы SITECHAN:") + "\r\n";
    text += loadDateText;
    text += "\r\n" + Tr("Время взятое из времени создания файла:") + "\r\n";
    text += fileTimeText;
    text += "\r\n";
    return text;
}

}  // namespace veskarin
