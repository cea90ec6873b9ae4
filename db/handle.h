#pragma once
// A move-only owner of one ODBC handle: SQLFreeHandle runs in the destructor, so a handle is
// released on every path out of the operation that allocated it.

#include <sql.h>
#include <sqlext.h>

#include <utility>

namespace veskarin {

template <SQLSMALLINT Type>
class OdbcHandle {
public:
    OdbcHandle() noexcept = default;
    explicit OdbcHandle(SQLHANDLE h) noexcept : m_h(h) {}
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    OdbcHandle(OdbcHandle&& o) noexcept : m_h(std::exchange(o.m_h, SQLHANDLE{})) {}
    OdbcHandle& operator=(OdbcHandle&& o) noexcept {
        if (this != &o) {
            reset();
            m_h = std::exchange(o.m_h, SQLHANDLE{});
        }
        return *this;
    }
    ~OdbcHandle() noexcept { reset(); }

    // Allocates a new handle of this type under `parent`; false (and no handle) on SQL_ERROR.
    bool allocate(SQLHANDLE parent) noexcept {
        reset();
        SQLHANDLE h = SQL_NULL_HANDLE;
        if (SQLAllocHandle(Type, parent, &h) == SQL_ERROR) return false;
        m_h = h;
        return m_h != SQL_NULL_HANDLE;
    }
    void reset() noexcept {
        if (m_h != SQL_NULL_HANDLE) {
            SQLFreeHandle(Type, m_h);
            m_h = SQL_NULL_HANDLE;
        }
    }
    SQLHANDLE release() noexcept { return std::exchange(m_h, SQLHANDLE{}); }
    SQLHANDLE get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != SQL_NULL_HANDLE; }

private:
    SQLHANDLE m_h = SQL_NULL_HANDLE;
};

}  // namespace veskarin
