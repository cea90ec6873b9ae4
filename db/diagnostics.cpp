#include "db/diagnostics.h"

#include <sqlext.h>

namespace veskarin {

std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle) {
    if (handle == SQL_NULL_HANDLE) return {};
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Only the message of the first record is used; a longer text is cut to the buffer.
    const SQLRETURN rc = SQLGetDiagRec(handleType, handle, 1, nullptr, nullptr, message,
                                       sizeof message, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return {};
    message[sizeof message - 1] = 0;
    return reinterpret_cast<const char*>(message);
}

}  // namespace veskarin
