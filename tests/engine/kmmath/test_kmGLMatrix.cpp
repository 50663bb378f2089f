// Matrix stacks and the GL matrix module: growth, balance, modes, misuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kmmath/kmGLMatrix.h"
#include "kmmath/kmMat4Stack.h"

namespace {

// Collects every misuse message, in order, for the test to inspect.
std::vector<std::string> s_misuse;

void recordMisuse(const char* message) { s_misuse.push_back(message); }

// Records misuse reports and starts each test from a fresh GL matrix module.
class KmGLMatrix : public ::testing::Test {
protected:
    // Installs the recorder and frees the GL matrix module, so each test starts with no stacks set
    // up.
    void SetUp() override {
        s_misuse.clear();
        // The previous handler is kept so TearDown can restore it.
        m_previous = kmSetMisuseHandler(recordMisuse);
        kmGLFreeAll();
    }
    void TearDown() override {
        kmGLFreeAll();
        kmSetMisuseHandler(m_previous);
    }
    // Fills the output with a translation of 99 first, so a call that writes nothing is visible:
    // `mat[12]` stays 99.
    static kmMat4 top(kmGLEnum mode) {
        kmMat4 m;
        kmMat4Translate(&m, 99, 99, 99);
        kmGLGetMatrix(mode, &m);
        return m;
    }
    // Exact float comparison: the code under test must produce an identity bit for bit.
    static bool isIdentity(const kmMat4& m) {
        kmMat4 i;
        kmMat4SetIdentity(&i);
        for (int k = 0; k < 16; ++k)
            if (m.mat[k] != i.mat[k]) return false;
        return true;
    }
    kmMisuseHandler m_previous = nullptr;
};

}  // namespace

// Pushing 30 matrices into a new stack with capacity 30 already leaves capacity 80, and 80 pushes
// leave 130, so the stack grows by 50 once the count reaches capacity.
TEST_F(KmGLMatrix, StackGrowsInStepsOfFiftyAndKeepsTop) {
    km_mat4_stack stack;
    km_mat4_stack_create(&stack);
    EXPECT_EQ(30, stack.capacity);
    EXPECT_EQ(0, stack.item_count);
    EXPECT_EQ(nullptr, stack.top);
    kmMat4 m;
    for (int i = 1; i <= 30; ++i) {
        kmMat4Translate(&m, float(i), 0, 0);
        km_mat4_stack_add(&stack, &m);
    }
    EXPECT_EQ(80, stack.capacity);
    EXPECT_EQ(30, stack.item_count);
    EXPECT_EQ(&stack.stack[29], stack.top);
    // In column-major storage `mat[12]` is the x translation, so it shows which push is on top.
    EXPECT_EQ(30, stack.top->mat[12]);
    // Pushes a copy of the current top even while the push reallocates; the copy must still carry
    // 30.
    for (int i = 31; i <= 80; ++i) km_mat4_stack_add(&stack, stack.top);  // self-copy across growth
    EXPECT_EQ(130, stack.capacity);
    EXPECT_EQ(30, stack.stack[79].mat[12]);

    // 79 pops from 80 leave the first push, whose x translation is 1.
    for (int i = 0; i < 79; ++i) km_mat4_stack_pop(&stack);
    EXPECT_EQ(&stack.stack[0], stack.top);
    EXPECT_EQ(1, stack.top->mat[12]);
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(nullptr, stack.top);
    EXPECT_TRUE(s_misuse.empty());
    // Popping an empty stack reports misuse and leaves the count at 0.
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(0, stack.item_count);
    ASSERT_EQ(1u, s_misuse.size());
    EXPECT_EQ("Cannot pop an empty stack", s_misuse[0]);

    km_mat4_stack_free(&stack);
    EXPECT_EQ(0, stack.capacity);
    EXPECT_EQ(nullptr, stack.top);
    km_mat4_stack_add(&stack, &m);  // a freed stack can be used again
    EXPECT_EQ(1, stack.item_count);
    km_mat4_stack_free(&stack);
}

TEST_F(KmGLMatrix, EveryModeStartsWithIdentity) {
    EXPECT_TRUE(isIdentity(top(KM_GL_PROJECTION)));
    EXPECT_TRUE(isIdentity(top(KM_GL_MODELVIEW)));
    EXPECT_TRUE(isIdentity(top(KM_GL_TEXTURE)));
    // A mode outside the three known ones writes nothing (x stays 99) and reports nothing.
    kmMat4 untouched = top(0x1703);
    EXPECT_EQ(99, untouched.mat[12]);
    EXPECT_TRUE(s_misuse.empty());
}

// Scale is applied after translate, so (1, 1, 1) scales to (2, 2, 2), then translates to (3, 4,
// 5); the model-view stack is untouched.
TEST_F(KmGLMatrix, OperationsComposeOnTheCurrentTop) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(1, 2, 3);
    kmGLScalef(2, 2, 2);
    kmMat4 p = top(KM_GL_PROJECTION);
    kmVec3 v = {1, 1, 1};
    kmVec3TransformPoint(&v, &v, &p);
    EXPECT_FLOAT_EQ(3, v.x);
    EXPECT_FLOAT_EQ(5, v.z);
    EXPECT_TRUE(isIdentity(top(KM_GL_MODELVIEW)));

    kmGLMatrixMode(KM_GL_MODELVIEW);
    // 90 degrees about z takes the x axis onto y.
    kmGLRotatef(90, 0, 0, 1);
    kmMat4 mv = top(KM_GL_MODELVIEW);
    kmVec3 x = {1, 0, 0};
    kmVec3TransformPoint(&x, &x, &mv);
    EXPECT_NEAR(1, x.y, 1e-4f);

    kmMat4 loaded;
    kmMat4Translate(&loaded, 5, 6, 7);
    kmGLLoadMatrix(&loaded);
    // Loading a translation of 5 and then multiplying by the same matrix gives a translation of
    // 10.
    kmGLMultMatrix(&loaded);
    EXPECT_FLOAT_EQ(10, top(KM_GL_MODELVIEW).mat[12]);
    kmGLLoadIdentity();
    EXPECT_TRUE(isIdentity(top(KM_GL_MODELVIEW)));
}

TEST_F(KmGLMatrix, PushAndPopRestoreTheOuterMatrix) {
    kmGLTranslatef(1, 0, 0);
    // 100 pushes go past the initial capacity of 30; each level adds 1, so the top reaches 101,
    // and popping restores 1.
    for (int depth = 0; depth < 100; ++depth) {  // deeper than the first growth
        kmGLPushMatrix();
        kmGLTranslatef(1, 0, 0);
    }
    EXPECT_FLOAT_EQ(101, top(KM_GL_MODELVIEW).mat[12]);
    for (int depth = 0; depth < 100; ++depth) kmGLPopMatrix();
    EXPECT_FLOAT_EQ(1, top(KM_GL_MODELVIEW).mat[12]);
    EXPECT_TRUE(s_misuse.empty());
}

TEST_F(KmGLMatrix, MisuseIsReportedAndHarmless) {
    kmGLPopMatrix();  // before the module is set up
    ASSERT_EQ(1u, s_misuse.size());
    EXPECT_EQ("Cannot Pop empty matrix stack", s_misuse[0]);

    kmGLMatrixMode(KM_GL_TEXTURE);
    // The invalid mode is reported and the texture stack stays current, as the next translation
    // shows.
    kmGLMatrixMode(0x1234);
    EXPECT_EQ("Invalid matrix mode specified", s_misuse.back());
    kmGLTranslatef(4, 0, 0);  // still the texture stack
    EXPECT_FLOAT_EQ(4, top(KM_GL_TEXTURE).mat[12]);

    // The first pop removes the only matrix; the second is reported as popping an empty stack.
    kmGLPopMatrix();  // pops the initial identity: unbalanced
    kmGLPopMatrix();
    EXPECT_EQ("Cannot pop an empty stack", s_misuse.back());
    size_t before = s_misuse.size();
    // With the stack empty, each of these three calls reports misuse once and changes nothing;
    // reading the top leaves the pre-filled 99.
    kmGLLoadIdentity();
    kmGLTranslatef(1, 1, 1);
    kmGLPushMatrix();
    EXPECT_EQ(before + 3, s_misuse.size());
    kmMat4 out = top(KM_GL_TEXTURE);
    EXPECT_EQ(99, out.mat[12]);

    kmMat4 m;
    kmMat4SetIdentity(&m);
    kmMat4Assign(&m, &m);
    EXPECT_EQ("You have tried to self-assign!!", s_misuse.back());
}

// Freeing everything makes model-view the current mode again and gives every mode a fresh
// identity; a pop straight after a second free is reported just like one made before setup.
TEST_F(KmGLMatrix, FreeAllStartsOverFromIdentities) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLScalef(3, 3, 3);
    kmGLFreeAll();
    kmGLTranslatef(1, 0, 0);  // model-view is current again
    EXPECT_TRUE(isIdentity(top(KM_GL_PROJECTION)));
    EXPECT_FLOAT_EQ(1, top(KM_GL_MODELVIEW).mat[12]);
    kmGLFreeAll();
    kmGLPopMatrix();
    EXPECT_EQ("Cannot Pop empty matrix stack", s_misuse.back());
}
