// The references scripts hold of engine objects themselves, by object address, in
// registry tables of the state: the one their own new (or a call that hands the caller
// a new reference, such as copy) made, and their retains. A script may give back only
// these (release, autorelease, delete); when its value of the object is collected, what
// it still holds is released, so an object a script makes and lets go is freed by the
// collector or by the engine, whichever holds it last. A value holding a retain stays
// alive (the script may reach the object again through the engine and release it).
#pragma once

#include <tolua++.h>

// Pops the key on top and removes it from the table at index t, when the table holds
// it. Lua 5.1 gives a key it does not hold a node of its own even to store nil, and
// such nodes fill the table until it is rebuilt, so a key absent is left alone.
void toluafix_clear_key(lua_State* L, int t);
// Adds a reference made for the script (new, a copy, one an array let go of); the
// object must have been pushed into this state.
void toluafix_add_made_reference(lua_State* L, void* ptr);
// Adds one of the script's retains; the value at lo (the object's own) stays alive while
// the script holds a retain.
void toluafix_add_kept_reference(lua_State* L, void* ptr, int lo);
// Takes one of the script's references back, a retain first: false (nothing changed)
// when the script holds none.
bool toluafix_take_reference(lua_State* L, void* ptr);
// How many references the script holds.
int toluafix_script_references(lua_State* L, void* ptr);
// Forgets every reference the script holds and answers how many there were: they are
// the caller's to give back (or gone with the object).
int toluafix_drop_references(lua_State* L, void* ptr);
// Forgets and releases every reference the script holds of the engine object (its
// value is being collected).
void toluafix_release_references(lua_State* L, void* ptr);
// Makes the collection of every value of an engine class (CCObject and every class
// derived from it) release the references its script still held; called once the
// binding modules are open.
void toluafix_watch_collections(lua_State* L);
