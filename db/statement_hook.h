#pragma once
// A window onto the statements as they run, for tests that cut the connection at a chosen
// statement: the hook is called before and after each execution and before the end of a
// unit of work ("COMMIT", "ROLLBACK").  The program itself never sets it.

#include <functional>
#include <string_view>

namespace veskarin {

enum class HookPoint { Before, After };

using StatementHook = std::function<void(HookPoint point, std::string_view sql)>;

// Sets (or, with an empty hook, clears) the hook for the whole process.
void SetStatementHook(StatementHook hook);

// Calls the hook when one is set.
void RunStatementHook(HookPoint point, std::string_view sql);

}  // namespace veskarin
