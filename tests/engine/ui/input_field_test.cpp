#include "engine/ui/input_field.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "tests/engine/ui/ui_fixture.h"

namespace test {

// A name field in the middle of the screen, its Button bound to activate, and a text that
// receives what the field hands over when editing ends.
class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* root = canvas();
        auto* node = widget("Name", root, {0, 0}, {300, 60});
        shown = widget("Text", node, {0, 0}, {300, 60})->add_script<engine::Text>();
        field = node->add_script<engine::InputField>();
        field->textComponent = shown;
        field->characterLimit = 5;
        node->add_script<engine::Button>()->onClick = {
            {node->ref(), "InputField", "activate", false, {}}};
        received = world.create_node("Received")->add_script<engine::Text>();
        received->text = "(nothing)";
        field->onEndEdit = {{received->node().ref(), "Text", "set_text", false, {}}};
    }
    void type(const std::string& text) {
        engine::input().push_text(text);
        frames(1);
    }
    void key(const std::string& k) {
        engine::input().push_key(k, true);
        frames(1);
        engine::input().push_key(k, false);
        frames(1);
    }
    engine::InputField* field = nullptr;
    engine::Text* shown = nullptr;
    engine::Text* received = nullptr;
};

TEST_F(InputFieldTest, TapEditsTypedTextWithinTheLimitAndReturnHandsItOver) {
    type("ignored");  // not editing yet
    EXPECT_EQ(field->text, "");
    tap({640, 360});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(engine::input().text_entry_wanted());
    type("Zoë\x07");
    type("Kxyz");  // up to five characters, the control character dropped
    EXPECT_EQ(field->text, "ZoëKx");
    key("Backspace");
    key("Backspace");
    key("Backspace");  // a two-byte character goes whole
    EXPECT_EQ(field->text, "Zo");
    EXPECT_EQ(shown->text, "Zo|");
    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine::input().text_entry_wanted());
    EXPECT_EQ(received->text, "Zo");
    EXPECT_EQ(shown->text, "Zo");
}

TEST_F(InputFieldTest, TapElsewhereEndsEditing) {
    tap({640, 360});
    type("Ann");
    tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(received->text, "Ann");
}

}  // namespace test
