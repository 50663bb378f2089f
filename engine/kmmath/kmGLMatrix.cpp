// The GL matrix module over three matrix stacks. The state is process-wide and
// unlocked, like the GL context it stands beside.
#include "kmmath/kmGLMatrix.h"

#include <initializer_list>

#include "kmmath/kmMat4Stack.h"
#include "kmmath/kmNeonMat4.h"

namespace {

struct GLMatrixState {
    km_mat4_stack modelviewStack;
    km_mat4_stack projectionStack;
    km_mat4_stack textureStack;
    km_mat4_stack* currentStack;
    bool initialized;
};

GLMatrixState s_state = {};

km_mat4_stack* stackForMode(kmGLEnum mode) {
    switch (mode) {
    case KM_GL_MODELVIEW: return &s_state.modelviewStack;
    case KM_GL_PROJECTION: return &s_state.projectionStack;
    case KM_GL_TEXTURE: return &s_state.textureStack;
    default: return nullptr;
    }
}

// Three stacks holding one identity each, model-view current. Kept out of line so
// that the check in front of every operation stays small.
__attribute__((noinline)) void initialize() {
    kmMat4 identity;
    kmMat4SetIdentity(&identity);
    for (kmGLEnum mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) {
        km_mat4_stack* stack = stackForMode(mode);
        km_mat4_stack_create(stack);
        km_mat4_stack_add(stack, &identity);
    }
    s_state.currentStack = &s_state.modelviewStack;
    s_state.initialized = true;
}

inline void lazyInitialize() {
    if (!s_state.initialized) initialize();
}

// The current top after setting the module up; null (reported) when unbalanced
// pops emptied the current stack.
kmMat4* currentTop() {
    lazyInitialize();
    kmMat4* top = s_state.currentStack->top;
    if (!top) kmReportMisuse("The current matrix stack is empty");
    return top;
}

// Current top = top x m, in place (the kernel reads the top whole before storing);
// through a temporary when m is the top itself.
void multiplyTop(const kmMat4* m) {
    kmMat4* top = currentTop();
    if (!top) return;
    if (m != top) {
        kmNeonMat4Mul(m->mat, top->mat, top->mat);
        return;
    }
    kmMat4 product;
    kmNeonMat4Mul(m->mat, top->mat, product.mat);
    *top = product;
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (!stack) {
        kmReportMisuse("Invalid matrix mode specified");
        return;
    }
    s_state.currentStack = stack;
}

void kmGLPushMatrix(void) {
    if (kmMat4* top = currentTop()) km_mat4_stack_add(s_state.currentStack, top);
}

void kmGLPopMatrix(void) {
    if (!s_state.initialized) {
        kmReportMisuse("Cannot Pop empty matrix stack");
        return;
    }
    km_mat4_stack_pop(s_state.currentStack);
}

void kmGLLoadIdentity(void) {
    if (kmMat4* top = currentTop()) kmMat4SetIdentity(top);
}

void kmGLLoadMatrix(const kmMat4* m) {
    kmMat4* top = currentTop();
    if (top && top != m) *top = *m;
}

void kmGLMultMatrix(const kmMat4* m) { multiplyTop(m); }

void kmGLTranslatef(float x, float y, float z) {
    kmMat4 translation;
    multiplyTop(kmMat4Translate(&translation, x, y, z));
}

void kmGLRotatef(float angle, float x, float y, float z) {
    kmVec3 axis;
    kmVec3Set(&axis, x, y, z);
    kmMat4 rotation;
    multiplyTop(kmMat4AxisRotation(&rotation, &axis, kmDegToRad(angle)));
}

void kmGLScalef(float x, float y, float z) {
    kmMat4 scaling;
    multiplyTop(kmMat4Scale(&scaling, x, y, z));
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out) {
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (stack && stack->top) *out = *stack->top;
}

void kmGLFreeAll(void) {
    if (s_state.initialized) {
        km_mat4_stack_free(&s_state.modelviewStack);
        km_mat4_stack_free(&s_state.projectionStack);
        km_mat4_stack_free(&s_state.textureStack);
    }
    s_state.initialized = false;
    s_state.currentStack = nullptr;
}
