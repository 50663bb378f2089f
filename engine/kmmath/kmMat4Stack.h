// A growable stack of matrices: the store behind each GL matrix mode.
#pragma once
#include "kmmath/kmMat4.h"

struct km_mat4_stack {
    int capacity;    // items the array has room for
    int item_count;  // items pushed
    kmMat4* top;     // the current top item, null when the stack is empty
    kmMat4* stack;   // the items, capacity long
};

// Capacity 30, no items, no top.
void km_mat4_stack_create(km_mat4_stack* stack);
// Pushes a copy of m (m may be the current top). The capacity grows by 50 when the
// count reaches it. A failed growth is reported and the push is dropped.
inline void km_mat4_stack_add(km_mat4_stack* stack, const kmMat4* m);
// Drops the top item; popping an empty stack is reported and does nothing.
inline void km_mat4_stack_pop(km_mat4_stack* stack);
// Frees the items: no top, no items, capacity 0.
void km_mat4_stack_free(km_mat4_stack* stack);

// The rare paths, out of line: a push that needs room, a pop of an empty stack.
void km_mat4_stack_add_growing(km_mat4_stack* stack, const kmMat4* m);
void km_mat4_stack_pop_empty(km_mat4_stack* stack);

// Both run for every node visit, so their common paths are inline.
inline void km_mat4_stack_add(km_mat4_stack* stack, const kmMat4* m) {
    // Room left after the push: the item that m may be is never the free slot.
    if (stack->item_count + 1 >= stack->capacity) {
        km_mat4_stack_add_growing(stack, m);
        return;
    }
    stack->stack[stack->item_count] = *m;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;
}

inline void km_mat4_stack_pop(km_mat4_stack* stack) {
    if (stack->item_count <= 1) {
        km_mat4_stack_pop_empty(stack);
        return;
    }
    --stack->item_count;
    stack->top = &stack->stack[stack->item_count - 1];
}
