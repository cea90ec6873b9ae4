/*
 * Holds one global script pointer, which nested scopes set and restore in reverse order.
 */
#include "platform/test_script.h"

namespace veskarin {

namespace {
Script* g_script = nullptr;
}

ScriptScope::ScriptScope(Script& script) : m_previous(g_script) { g_script = &script; }
ScriptScope::~ScriptScope() { g_script = m_previous; }

Script* ActiveScript() { return g_script; }

}  // namespace veskarin
