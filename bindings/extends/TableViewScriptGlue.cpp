// The script glue of plain scroll and table views: Lua functions set into the bound
// classes' tables, so that a script registers one handler per kind and the glue's
// native delegate and data source call them.
#include <tolua++.h>
#include <lua.hpp>

#include "BindingModules.h"
#include "base/CCDictionary.h"
#include "core/BindingChecks.h"
#include "extends/LuaTableViewGlue.h"
#include "script/tolua_fix.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// ============================================================ argument checks

// The view at argument 1, or a Lua error: the function error when it is no value of
// the class, the self error when it holds no object.
template <class T>
T* selfArgument(lua_State* L, const char* pszClass, bool bHandlerArguments, const char* pszFunction) {
    tolua_Error err;
    bool bOk = tolua_isusertype(L, 1, pszClass, 0, &err) != 0;
    if (bOk && bHandlerArguments) {
        bOk = toluafix_check_function(L, 2, "LUA_FUNCTION", 0, &err) && tolua_isnumber(L, 3, 0, &err) &&
              tolua_isnoobj(L, 4, &err);
    } else if (bOk) {
        bOk = tolua_isnoobj(L, 2, &err) != 0;
    }
    if (!bOk) {
        char szMessage[96];
        snprintf(szMessage, sizeof szMessage, "#ferror in function '%s'.", pszFunction);
        tolua_error(L, szMessage, &err);
    }
    T* self = static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    if (!self) {
        char szMessage[96];
        snprintf(szMessage, sizeof szMessage, "invalid 'self' in function '%s'", pszFunction);
        tolua_error(L, szMessage, nullptr);
    }
    return self;
}

// A value of the class at lo that holds something: nil fails the check as another
// type does, with err filled.
bool isValueOf(lua_State* L, int lo, const char* pszClass, tolua_Error* err) {
    if (!tolua_isusertype(L, lo, pszClass, 0, err)) return false;
    if (!lua_isnil(L, lo)) return true;
    err->index = lo;
    err->array = 0;
    err->type = pszClass;
    return false;
}

// The table view's dictionary of glue objects, made and set as its user object when
// it has none. A user object of another kind (a script replaced it) is a Lua error
// rather than a dictionary it is not.
CCDictionary* glueDictionary(lua_State* L, CCTableView* pTable, const char* pszFunction) {
    CCObject* pUserObject = pTable->getUserObject();
    if (pUserObject == nullptr) {
        CCDictionary* pDictionary = CCDictionary::create();
        pTable->setUserObject(pDictionary);
        return pDictionary;
    }
    CCDictionary* pDictionary = dynamic_cast<CCDictionary*>(pUserObject);
    if (!pDictionary) luaL_error(L, "%s: the table view's user object is not its handlers' dictionary", pszFunction);
    return pDictionary;
}

// Stores the function at argument 2 and registers its id under the kind at argument 3.
void registerHandler(lua_State* L, CCScrollView* pView) {
    const int nKind = rzbind::toInt(L, 3, 0);
    pView->registerScriptHandler(toluafix_store_function(L, 2, 0), nKind);
}

// ============================================================ CCScrollView

int scrollViewSetDelegate(lua_State*) { return 0; }

int scrollViewRegisterScriptHandler(lua_State* L) {
    CCScrollView* self = selfArgument<CCScrollView>(L, "CCScrollView", true, "registerScriptHandler");
    if (self->getDelegate() == nullptr) {
        LuaScrollViewDelegate* pDelegate = new LuaScrollViewDelegate();
        self->setUserObject(pDelegate);
        self->setDelegate(pDelegate);
        pDelegate->attachTo(self);
        pDelegate->release();
    }
    registerHandler(L, self);
    return 0;
}

// ============================================================ CCTableView

int tableViewSetDataSource(lua_State* L) {
    CCTableView* self = selfArgument<CCTableView>(L, "CCTableView", false, "setDataSource");
    CCDictionary* pDictionary = glueDictionary(L, self, "setDataSource");
    LUA_TableViewDataSource* pDataSource = new LUA_TableViewDataSource();
    pDictionary->setObject(pDataSource, kTableViewDataSourceKey);
    LuaGlueObject* pOld = LuaGlueObject::of(self->getDataSource());
    self->setDataSource(pDataSource);
    pDataSource->attachTo(self);
    pDataSource->release();
    if (pOld && pOld != pDataSource) pOld->detach();
    return 0;
}

int tableViewRegisterScriptHandler(lua_State* L) {
    CCTableView* self = selfArgument<CCTableView>(L, "CCTableView", true, "registerScriptHandler");
    if (self->getDelegate() == nullptr) {
        CCDictionary* pDictionary = glueDictionary(L, self, "registerScriptHandler");
        LUA_TableViewDelegate* pDelegate = new LUA_TableViewDelegate();
        pDictionary->setObject(pDelegate, kTableViewDelegateKey);
        self->setDelegate(pDelegate);
        pDelegate->attachTo(self);
        pDelegate->release();
    }
    registerHandler(L, self);
    return 0;
}

// create(class, size [, container]): a table view served by a new Lua data source.
int tableViewCreate(lua_State* L) {
    tolua_Error err;
    const bool bClass = tolua_isusertable(L, 1, "CCTableView", 0, &err) != 0;
    const bool bSize = bClass && isValueOf(L, 2, "CCSize", &err);
    const bool bWithContainer = bSize && isValueOf(L, 3, "CCNode", &err) && tolua_isnoobj(L, 4, &err);
    if (!bWithContainer && !(bSize && tolua_isnoobj(L, 3, &err))) {
        tolua_error(L, "#ferror in function 'create'.", &err);
        return 0;
    }
    const CCSize* pSize = static_cast<const CCSize*>(tolua_tousertype(L, 2, nullptr));
    if (!pSize) {
        tolua_error(L, "#ferror in function 'create'.", &err);
        return 0;
    }
    CCNode* pContainer = bWithContainer ? static_cast<CCNode*>(tolua_tousertype(L, 3, nullptr)) : nullptr;
    LUA_TableViewDataSource* pDataSource = new LUA_TableViewDataSource();
    CCTableView* pTable = CCTableView::create(pDataSource, *pSize, pContainer);
    pTable->reloadData();
    CCDictionary* pDictionary = CCDictionary::create();
    pDictionary->setObject(pDataSource, kTableViewDataSourceKey);
    pTable->setUserObject(pDictionary);
    pDataSource->attachTo(pTable);
    pDataSource->release();
    toluafix_push_ccobject(L, static_cast<int>(pTable->m_uID), &pTable->m_nLuaID, pTable, "CCTableView");
    return 1;
}

// ============================================================ CCTableViewCell

int tableViewCellNew(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertable(L, 1, "CCTableViewCell", 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'new'.", &err);
        return 0;
    }
    CCTableViewCell* pCell = new CCTableViewCell();
    pCell->autorelease();
    toluafix_push_ccobject(L, static_cast<int>(pCell->m_uID), &pCell->m_nLuaID, pCell, "CCTableViewCell");
    return 1;
}

// Sets the functions into the class's table when the bindings registered the class.
void setFunctions(lua_State* L, const char* pszClass, const luaL_Reg* pFunctions) {
    lua_pushstring(L, pszClass);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        for (const luaL_Reg* p = pFunctions; p->name; ++p) {
            lua_pushstring(L, p->name);
            lua_pushcfunction(L, p->func);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

void registerTableViewScriptGlue(lua_State* L) {
    const luaL_Reg scrollView[] = {{"setDelegate", scrollViewSetDelegate},
                                   {"registerScriptHandler", scrollViewRegisterScriptHandler},
                                   {nullptr, nullptr}};
    const luaL_Reg tableView[] = {{"setDelegate", scrollViewSetDelegate},
                                  {"setDataSource", tableViewSetDataSource},
                                  {"create", tableViewCreate},
                                  {"registerScriptHandler", tableViewRegisterScriptHandler},
                                  {nullptr, nullptr}};
    const luaL_Reg tableViewCell[] = {{"new", tableViewCellNew}, {nullptr, nullptr}};
    setFunctions(L, "CCScrollView", scrollView);
    setFunctions(L, "CCTableView", tableView);
    setFunctions(L, "CCTableViewCell", tableViewCell);
}
