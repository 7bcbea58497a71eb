/*
 * Registers the drawing widgets' fields and setters under the names that scene data and bindings
 * use. The widgets hold plain values and do no drawing here, so a setter just stores what it is
 * given.
 */
#include "engine/ui/graphics.h"

namespace engine {

ENGINE_REGISTER(Text, NodeScript) {
    r.field("text", &Text::text);
    r.field("fontSize", &Text::fontSize);
    r.field("color", &Text::color);
    r.field("alignment", &Text::alignment);
    r.field("bold", &Text::bold);
    r.method<&Text::set_text>("set_text");
}

ENGINE_REGISTER(WorldText, NodeScript) {
    r.field("text", &WorldText::text);
    r.field("size", &WorldText::size);
    r.field("color", &WorldText::color);
    r.method<&WorldText::set_text>("set_text");
}

ENGINE_REGISTER(Image, NodeScript) {
    r.field("picture", &Image::picture);
    r.field("color", &Image::color);
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillAmount", &Image::fillAmount);
    r.field("raycastTarget", &Image::raycastTarget);
    // This setter clamps to 0..1, so 1.3 is stored as 1 and -0.2 as 0.
    r.method<&Image::set_fill_amount>("set_fill_amount");
}

ENGINE_REGISTER(RawImage, NodeScript) {
    r.field("picture", &RawImage::picture);
    r.field("color", &RawImage::color);
}

}  // namespace engine
