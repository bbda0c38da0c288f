/*
 * Checks the typewriter effect, which writes a text into a label character by character as game
 * time passes. Writers are added through static functions, gathered in the live component's list
 * and advanced in each frame; a finished one calls back and leaves the list. The tests choose the
 * frame lengths themselves, so the number of characters due is known exactly, and then compare the
 * label, the callback counter and the number of running writers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/gameplay/TextWriterWithAnimation.h"
#include "tests/support/GameFixture.h"

namespace {

using game::TextWriterSingle;
using game::TextWriterWithAnimation;

/// A scene with the typewriter component and two labels; frames are run one by one with chosen lengths.
class TextWriterTest : public testing_support::GameFixture {
protected:
    // The scene is built from code instead of a saved file. The two handles are filled while it is
    // being built, so they can be used only after Load.
    void SetUp() override {
        e.SetBuildOrder({{"Typing", [this](engine::Scene& s) {
                              s.CreateObject("TextWriter").AddComponent<TextWriterWithAnimation>();
                              label = s.CreateObject("Label").AddComponent<engine::Text>();
                              other = s.CreateObject("Other").AddComponent<engine::Text>();
                          }}});
        Load("Typing");
    }
    // Writes into label and counts completions in callbacks; tests that need a separate count for
    // another writer call the static function directly.
    std::shared_ptr<TextWriterSingle> Add(const std::string& text, float perCharacter, bool invisible = false,
                                          bool removeFirst = false) {
        return TextWriterWithAnimation::AddWriter_Static(label, text, perCharacter, invisible, removeFirst,
                                                         [this] { ++callbacks; });
    }
    size_t Running() { return TextWriterWithAnimation::Live()->textWriterSingleList.size(); }
    std::string Shown() { return label->text; }

    engine::Handle<engine::Text> label;
    engine::Handle<engine::Text> other;
    int callbacks = 0;
};

struct TimingCase {
    const char* name;
    std::string text;
    float perCharacter;
    bool invisible;
    std::vector<double> frames;
    // Needs one entry for each entry in frames, since both are read with the same index.
    std::vector<std::string> shownAfterEachFrame;
    int callbacksAtEnd;
};

class TextWriterTimingTest : public TextWriterTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TextWriterTimingTest, TypesWhatIsDueInEachFrame) {
    const TimingCase& c = GetParam();
    label->text = "old text";
    Add(c.text, c.perCharacter, c.invisible);
    EXPECT_EQ(Shown(), "old text") << "the label is not cleared when a writer is added";
    for (size_t i = 0; i < c.frames.size(); ++i) {
        e.RunFrame(c.frames[i]);
        EXPECT_EQ(Shown(), c.shownAfterEachFrame[i]) << "after frame " << i;
    }
    EXPECT_EQ(callbacks, c.callbacksAtEnd);
    // A completed writer has left the list and an unfinished one is still in it, so the expected
    // callback count also decides the expected list size.
    EXPECT_EQ(Running(), c.callbacksAtEnd == 1 ? 0u : 1u);
}

// The last two digits of the colour are its alpha, 00, so the wrapped text keeps its room in the
// line without being seen. Both strings have to stay above the cases, which build their expected
// texts from them.
const std::string kOpen = "<color=#00000000>";
const std::string kClose = "</color>";

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWriterTimingTest,
    testing::Values(
        // The timer starts at 0: the first character shows in the first frame; the rest 0.4 s later.
        TimingCase{"FirstCharacterInTheFirstFrame",
                   "Hello",
                   0.1f,
                   false,
                   {0.01, 0.2, 0.2},
                   {"H", "Hel", "Hello"},
                   1},
        TimingCase{
            "NotDoneBeforeTheLastCharacterIsDue", "Hello", 0.1f, false, {0.01, 0.35}, {"H", "Hell"}, 0},
        // A long first frame types several characters at once.
        TimingCase{"SeveralCharactersInALongFrame", "Hello", 0.1f, false, {0.35}, {"Hell"}, 0},
        TimingCase{"ZeroTimePerCharacterTypesAllInOneFrame", "Hello", 0.0f, false, {0.01}, {"Hello"}, 1},
        TimingCase{"NegativeTimePerCharacterToo", "Hi there", -1.0f, false, {0.01}, {"Hi there"}, 1},
        // The untyped rest sits in the label, transparent; the tag pair stays on the last character.
        TimingCase{"TransparentTail",
                   "Hello",
                   0.1f,
                   true,
                   {0.01, 0.3, 0.2},
                   {"H" + kOpen + "ello" + kClose, "Hell" + kOpen + "o" + kClose, "Hello" + kOpen + kClose},
                   1},
        // Characters, not bytes: an accented letter is never cut in half.
        TimingCase{"MultiByteCharacters",
                   "Caf\xC3\xA9!",
                   0.1f,
                   false,
                   {0.01, 0.2, 0.2},
                   {"C", "Caf", "Caf\xC3\xA9!"},
                   1},
        // Nothing to type: done in the first frame, the callback once.
        TimingCase{"EmptyTextCompletesAtOnce", "", 0.1f, false, {0.01, 0.5}, {"", ""}, 1},
        TimingCase{"EmptyTextInvisible", "", 0.1f, true, {0.01}, {kOpen + kClose}, 1}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(TextWriterTest, APausedClockHoldsTheTyping) {
    Add("Hello", 0.1f);
    e.RunFrame(0.01);
    e.time().SetTimeScale(0);
    // Two seconds would be plenty for the whole word, but at scale 0 they add nothing. The half
    // second afterwards covers the four characters still due.
    e.RunFor(2.0);
    EXPECT_EQ(Shown(), "H");
    e.time().SetTimeScale(1);
    e.RunFor(0.5);
    EXPECT_EQ(Shown(), "Hello");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, AddingWithTheRemovalFlagStopsTheOldWriterWithoutItsCallback) {
    int oldCallbacks = 0;
    TextWriterWithAnimation::AddWriter_Static(label, "first message", 0.1f, false, false,
                                              [&] { ++oldCallbacks; });
    e.RunFrame(0.15);
    Add("second", 0.1f, false, /*removeFirst=*/true);
    // Checked before any frame runs: the old writer is gone as soon as the new one is added, not
    // at the next update.
    EXPECT_EQ(Running(), 1u);
    e.RunFor(2.0);
    EXPECT_EQ(Shown(), "second");
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, WithoutTheFlagBothWritersTypeIntoTheLabelUntilEachIsDone) {
    int firstDone = 0;
    // Ten characters take 0.9 s and the three of the second writer only 0.2 s. The second one has
    // the last word while both run, but the first goes on alone afterwards and leaves its full
    // text in the label.
    TextWriterWithAnimation::AddWriter_Static(label, "abcdefghij", 0.1f, false, false, [&] { ++firstDone; });
    e.RunFrame(0.01);
    Add("xyz", 0.1f);
    e.RunFrame(0.01);  // both advance; the later one wrote last
    EXPECT_EQ(Shown(), "x");
    e.RunFor(1.5);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Shown(), "abcdefghij");
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TextWriterTest, RemoveWriterKeepsTheTextAndOnlyTouchesThatLabel) {
    Add("Hello", 0.1f);
    int otherDone = 0;
    TextWriterWithAnimation::AddWriter_Static(other, "World", 0.1f, false, false, [&] { ++otherDone; });
    // At 0.15 s the first character and the one due at 0.1 s are shown, which gives "He".
    e.RunFrame(0.15);
    TextWriterWithAnimation::RemoveWriter_Static(label);
    const std::string kept = Shown();
    e.RunFor(1.0);
    EXPECT_EQ(kept, "He");
    EXPECT_EQ(Shown(), "He");
    EXPECT_EQ(callbacks, 0);
    // The writer of the other label is not disturbed and still finishes with its callback.
    EXPECT_EQ(other->text, "World");
    EXPECT_EQ(otherDone, 1);
}

TEST_F(TextWriterTest, WriteAllAndDestroyFinishesAtOnceAndRemovesEveryWriterOfItsLabel) {
    auto writer = Add("Hello there", 0.1f, /*invisible=*/true);
    // Shares the counter with the first writer, so a total of 1 further down proves that this one
    // was removed without its callback.
    Add("another", 0.1f);
    // Has no callback at all, and the last second of the test still runs it to its end.
    TextWriterWithAnimation::AddWriter_Static(other, "World", 0.1f, false, false, nullptr);
    e.RunFrame(0.15);
    writer->WriteAllAndDestroy();
    // The complete text appears without the colour tags, although the writer was added with the
    // transparent rest.
    EXPECT_EQ(Shown(), "Hello there");
    EXPECT_EQ(writer->characterIndex, 11);
    EXPECT_FALSE(writer->IsActive());
    EXPECT_EQ(callbacks, 1);
    ASSERT_EQ(Running(), 1u);
    EXPECT_EQ(TextWriterWithAnimation::Live()->textWriterSingleList[0]->GetUIText(), other);
    e.RunFor(1.0);
    EXPECT_EQ(Shown(), "Hello there");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, ACallbackThatAddsTheNextWriterIsSafeDuringTheWalk) {
    // The first writer finishes in its first frame, and its callback adds to the list while the
    // component is still going through it. Two frames are enough whether the new writer gets its
    // turn in the same pass or in the next.
    TextWriterWithAnimation::AddWriter_Static(label, "ab", 0.0f, false, false, [this] {
        TextWriterWithAnimation::AddWriter_Static(other, "cd", 0.0f, false, false, [this] { ++callbacks; });
    });
    e.RunFrame(0.01);
    e.RunFrame(0.01);
    EXPECT_EQ(label->text, "ab");
    EXPECT_EQ(other->text, "cd");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TextWriterTest, AWriterWhoseLabelIsGoneIsDroppedQuietly) {
    Add("Hello", 0.1f);
    // The label disappears while its writer is still waiting. The next frame has to drop the
    // writer without touching the label, and the callback is not made because the text was never
    // completed.
    e.DestroyImmediate(label->gameObject());
    e.RunFrame(0.01);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
