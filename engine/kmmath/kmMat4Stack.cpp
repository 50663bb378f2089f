// Matrix stack: a plain array that grows in steps of 50 so that deep scene
// trees rarely reallocate.
#include "kmmath/kmMat4Stack.h"

#include <cstdlib>
#include <cstring>

namespace {

const int kInitialCapacity = 30;
const int kGrowthStep = 50;

bool grow(km_mat4_stack* stack) {
    int capacity = stack->capacity + kGrowthStep;
    kmMat4* items = static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * capacity));
    if (!items) return false;
    if (stack->stack) {
        std::memcpy(items, stack->stack, sizeof(kmMat4) * stack->item_count);
        std::free(stack->stack);
    }
    stack->stack = items;
    stack->capacity = capacity;
    stack->top = stack->item_count > 0 ? &items[stack->item_count - 1] : nullptr;
    return true;
}

}  // namespace

void km_mat4_stack_create(km_mat4_stack* stack) {
    stack->stack = static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * kInitialCapacity));
    stack->capacity = stack->stack ? kInitialCapacity : 0;
    stack->item_count = 0;
    stack->top = nullptr;
}

void km_mat4_stack_add_growing(km_mat4_stack* stack, const kmMat4* m) {
    if (stack->item_count >= stack->capacity) {
        const kmMat4 copy = *m;  // m may live in the array that growing frees
        if (!grow(stack)) {
            kmReportMisuse("Out of memory growing a matrix stack");
            return;
        }
        stack->stack[stack->item_count] = copy;
    } else {
        stack->stack[stack->item_count] = *m;  // a free slot: never the same item as m
    }
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;
    // Grow as soon as the array is full, keeping room for the next push.
    if (stack->item_count == stack->capacity) grow(stack);
}

void km_mat4_stack_pop_empty(km_mat4_stack* stack) {
    if (stack->item_count <= 0) {
        kmReportMisuse("Cannot pop an empty stack");
        return;
    }
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_free(km_mat4_stack* stack) {
    std::free(stack->stack);
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}
