// Scene data names for the interface widgets and their enums.
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/video_player.h"

// The strings are the names used in scene data, separate from the enumerators: renaming one in C++
// leaves data readable, while changing its string does not.
ENG_REGISTER_ENUM(eng::CanvasScaleMode, {{eng::CanvasScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                         {eng::CanvasScaleMode::ShrinkToFit, "ShrinkToFit"},
                                         {eng::CanvasScaleMode::Expand, "Expand"},
                                         {eng::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"}});
// None is also what allows slicing: with any other method an image is drawn as one quad, even if
// its type is Sliced.
ENG_REGISTER_ENUM(eng::FillMethod, {{eng::FillMethod::None, "None"},
                                    {eng::FillMethod::Horizontal, "Horizontal"},
                                    {eng::FillMethod::Vertical, "Vertical"},
                                    {eng::FillMethod::Radial360, "Radial360"}});
// AppendImage hands the origin to the quad unchanged along with the method, and no pairing of the
// two is refused here.
ENG_REGISTER_ENUM(eng::FillOrigin, {{eng::FillOrigin::Left, "Left"},
                                    {eng::FillOrigin::Right, "Right"},
                                    {eng::FillOrigin::Bottom, "Bottom"},
                                    {eng::FillOrigin::Top, "Top"}});
// Sliced takes effect only for a sprite with a border and a size above zero; otherwise the image
// is drawn as if Simple.
ENG_REGISTER_ENUM(eng::ImageType, {{eng::ImageType::Simple, "Simple"}, {eng::ImageType::Sliced, "Sliced"}});
// Drawing takes the column from the value modulo three and the row from the value divided by
// three. The enumerators must therefore keep their order in rows of three, which these names do
// not protect.
ENG_REGISTER_ENUM(eng::TextAnchor, {{eng::TextAnchor::UpperLeft, "UpperLeft"},
                                    {eng::TextAnchor::UpperCenter, "UpperCenter"},
                                    {eng::TextAnchor::UpperRight, "UpperRight"},
                                    {eng::TextAnchor::MiddleLeft, "MiddleLeft"},
                                    {eng::TextAnchor::MiddleCenter, "MiddleCenter"},
                                    {eng::TextAnchor::MiddleRight, "MiddleRight"},
                                    {eng::TextAnchor::LowerLeft, "LowerLeft"},
                                    {eng::TextAnchor::LowerCenter, "LowerCenter"},
                                    {eng::TextAnchor::LowerRight, "LowerRight"}});
// Only ColorTint makes the quad builder read the pressed and disabled colours; the other two leave
// the graphic's own colour.
ENG_REGISTER_ENUM(eng::ButtonTransition, {{eng::ButtonTransition::None, "None"},
                                          {eng::ButtonTransition::ColorTint, "ColorTint"},
                                          {eng::ButtonTransition::Scale, "Scale"}});

namespace eng {

// Interface objects lay out before anything reads them; the order only
// matters for behaviours, which these are not.
ENG_REGISTER_COMPONENT(Canvas, 0) {
    // sortOrder ranks whole canvases. One painted later covers the others and is also hit first,
    // since Raycast reads the draw list backwards.
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortOrder", &Canvas::sortOrder);
}

ENG_REGISTER_COMPONENT(RectTransform, 0) {
    // Only what the layout reads is data. The placed rectangle and its mapping are results that
    // UiLayout::Store writes, so they are not listed.
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

ENG_REGISTER_COMPONENT(Image, 0) {
    // The fill amount is reached through a setter and a getter, so it needs its own pair of
    // functions where the other fields bind to a member.
    FieldInfo fill;
    fill.name = "fillAmount";
    fill.kind = FieldKind::Float;
    // Through the setter, so data cannot put a gauge beyond its ends either.
    fill.read = [](Component& c, const Json& j, LoadContext& ctx) {
        // A full gauge is what the setter receives should Read leave v untouched.
        float v = 1.0f;
        FieldTraits<float>::Read(j, v, ctx);
        // The cast holds because this field is added to Image's type alone.
        static_cast<Image&>(c).SetFillAmount(v);
    };
    // Uses the same float traits as the reader, so a saved amount loads back in the same form.
    fill.write = [](const Component& c, SaveContext& ctx) {
        return FieldTraits<float>::Write(static_cast<const Image&>(c).fillAmount(), ctx);
    };
    // color and raycastTarget are shared with Text through a base class, so their member pointers
    // name that base; the explicit type argument helps them convert to this component.
    type.Field("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Custom(std::move(fill))
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

// minFontSize is read only when bestFit is on. Both font sizes are in canvas units and are turned
// into pixels when drawn.
ENG_REGISTER_COMPONENT(Text, 0) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field<Color>("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field<bool>("raycastTarget", &Text::raycastTarget);
}

ENG_REGISTER_COMPONENT(Button, 0) {
    // The pressed state is missing on purpose of design: UiSystem sets and clears it from the
    // pointer, so it has no meaning in stored data.
    type.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("transition", &Button::transition)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale);
}

ENG_REGISTER_COMPONENT(VideoPlayer, 0) {
    // Operations are methods offered by name beside the fields; they hold no value of their own.
    type.Field("clip", &VideoPlayer::clip)
        .Field("targetImage", &VideoPlayer::targetImage)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("loop", &VideoPlayer::loop)
        .Field("unscaledTime", &VideoPlayer::unscaledTime)
        .Operation("Play", &VideoPlayer::Play)
        .Operation("Stop", &VideoPlayer::Stop)
        .Operation("Pause", &VideoPlayer::Pause);
}

ENG_REGISTER_COMPONENT(CanvasGroup, 0) {
    // Nested groups multiply their alpha: 0.5 inside 0.5 draws at 0.25.
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace eng
ENG_LINK_ANCHOR(Ui)
