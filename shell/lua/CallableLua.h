// Callables: native handles on Lua functions. Vx::Scene::Callable is the interface,
// CallableLua keeps a function of the main state in the registry table
// "tolua_refid_func_mapping" and calls it one last time, with true, when it dies.
#pragma once

#include <tolua++.h>

#include "VxSharedPtr.h"

// Forbids copying.
class IUncopyable {
protected:
    IUncopyable() = default;
    ~IUncopyable() = default;
    IUncopyable(const IUncopyable&) = delete;
    IUncopyable& operator=(const IUncopyable&) = delete;
};

namespace Vx {
namespace Scene {

class Callable {
public:
    virtual ~Callable() {}
    virtual void Call() = 0;
};

class CallableLua : public Callable, private IUncopyable {
public:
    // Keeps the function at index of L (L may be a coroutine of the main state);
    // holds nothing when there is no function there or no live host.
    CallableLua(lua_State* L, int nIndex);
    // Calls the function with true, then forgets it.
    ~CallableLua() override;
    // Calls the function with false.
    void Call() override;

    // True while the callable holds a function.
    bool HoldsFunction() const { return m_pLuaState != nullptr; }

    // Creates the registry table the callables keep their functions in (anew).
    static void OpenRegistry(lua_State* L);

private:
    void DoCall(bool bFinal);
    // Calls the stored function with the flag; the state is known to be alive.
    void CallFunction(bool bFinal);
    // True when the state this callable refers to is still the host's live one;
    // logs the refusal otherwise (quietly while the host closes it).
    bool StateAlive() const;

    lua_State* m_pLuaState;       // the main state, null when holding nothing
    unsigned m_uStateGeneration;  // which host's state it is
};

}  // namespace Scene
}  // namespace Vx

// Builds a shared pointer around a new CallableLua for the value at the index.
void MakeCallableLua(VxSharedPtr<Vx::Scene::Callable>& result, lua_State* L, int nIndex);
// True when nIndex is within the stack and holds a function; else fills err.
bool CheckFunctionArg(lua_State* L, int nIndex, tolua_Error* err);
