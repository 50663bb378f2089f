// The GL matrix module over three matrix stacks. The state is process-wide and
// unlocked, like the GL context it stands beside.
#include "kmmath/kmGLMatrix.h"

#include <initializer_list>

#include "kmmath/kmMat4Stack.h"
#include "kmmath/kmNeonMat4.h"

// Set by the first use (model-view), kmGLMatrixMode and kmGLFreeAll (null) only.
km_mat4_stack* kmGLActiveStack = nullptr;

namespace {

struct GLMatrixState {
    km_mat4_stack modelviewStack;
    km_mat4_stack projectionStack;
    km_mat4_stack textureStack;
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
    kmGLActiveStack = &s_state.modelviewStack;
}

inline void lazyInitialize() {
    if (!kmGLActiveStack) initialize();
}

// The current top after setting the module up; null (reported) when unbalanced
// pops emptied the current stack.
kmMat4* currentTop() {
    lazyInitialize();
    kmMat4* top = kmGLActiveStack->top;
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

// out = top x the widened affine transform: columns a*T0 + b*T1, c*T0 + d*T1, T2 and
// tx*T0 + ty*T1 + z*T2 + T3 of top's columns T. top is read whole before out is written.
inline void multiplyAffine(const float* top, float a, float b, float c, float d, float tx, float ty, float z,
                           float* out) {
#if defined(__SSE__)
    const __m128 t0 = _mm_loadu_ps(top);
    const __m128 t1 = _mm_loadu_ps(top + 4);
    const __m128 t2 = _mm_loadu_ps(top + 8);
    const __m128 t3 = _mm_loadu_ps(top + 12);
    _mm_storeu_ps(out, _mm_add_ps(_mm_mul_ps(t0, _mm_set1_ps(a)), _mm_mul_ps(t1, _mm_set1_ps(b))));
    _mm_storeu_ps(out + 4, _mm_add_ps(_mm_mul_ps(t0, _mm_set1_ps(c)), _mm_mul_ps(t1, _mm_set1_ps(d))));
    _mm_storeu_ps(out + 8, t2);
    __m128 r = _mm_add_ps(_mm_mul_ps(t0, _mm_set1_ps(tx)), _mm_mul_ps(t1, _mm_set1_ps(ty)));
    r = _mm_add_ps(r, _mm_mul_ps(t2, _mm_set1_ps(z)));
    _mm_storeu_ps(out + 12, _mm_add_ps(r, t3));
#else
    float t[16];
    for (int i = 0; i < 16; ++i) t[i] = top[i];
    for (int i = 0; i < 4; ++i) {
        out[i] = t[i] * a + t[4 + i] * b;
        out[4 + i] = t[i] * c + t[4 + i] * d;
        out[8 + i] = t[8 + i];
        out[12 + i] = t[i] * tx + t[4 + i] * ty + t[8 + i] * z + t[12 + i];
    }
#endif
}

}  // namespace

void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z) {
    if (kmMat4* top = currentTop()) multiplyAffine(top->mat, a, b, c, d, tx, ty, z, top->mat);
}

void kmGLPushMultAffine(float a, float b, float c, float d, float tx, float ty, float z) {
    kmMat4* top = currentTop();
    if (!top) return;
    kmMat4 product;
    multiplyAffine(top->mat, a, b, c, d, tx, ty, z, product.mat);
    km_mat4_stack_add(kmGLActiveStack, &product);
}

void kmGLMatrixMode(kmGLEnum mode) {
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (!stack) {
        kmReportMisuse("Invalid matrix mode specified");
        return;
    }
    kmGLActiveStack = stack;
}

void kmGLPushMatrixSlow(void) {
    if (kmMat4* top = currentTop()) km_mat4_stack_add(kmGLActiveStack, top);
}

void kmGLPopMatrixUnset(void) { kmReportMisuse("Cannot Pop empty matrix stack"); }

void kmGLLoadIdentity(void) {
    if (kmMat4* top = currentTop()) kmMat4SetIdentity(top);
}

void kmGLLoadMatrix(const kmMat4* m) {
    kmMat4* top = currentTop();
    if (top && top != m) *top = *m;
}

void kmGLMultMatrixSlow(const kmMat4* m) { multiplyTop(m); }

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
    if (kmGLActiveStack) {
        km_mat4_stack_free(&s_state.modelviewStack);
        km_mat4_stack_free(&s_state.projectionStack);
        km_mat4_stack_free(&s_state.textureStack);
    }
    kmGLActiveStack = nullptr;
}
