#pragma once
// The strip of thumbnails that slides up from the bottom of the comic: built at run time inside the
// renderer's canvas, opened and closed by a toggle button; pressing a thumbnail jumps to its step. The
// reader input asks it whether a touch lies on it, so taps on the strip never step the comic.
#include <string>
#include <vector>

#include "folio/menu/ThumbnailMenuItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Camera;
class Image;
class Object;
}  // namespace platform

namespace Inkwell::Folio {

class FolioThumbnailMenu : public platform::Component {
    PLATFORM_COMPONENT(FolioThumbnailMenu)
public:
    // Content.
    std::string eventSystemPrefab = "event_system";  // template copied when the scene has no "EventSystem"
    bool useThumbnailMenu = false;
    bool useMenuToggleButton = true;
    platform::Asset openMenuIcon;   // the toggle's icon while the strip is closed
    platform::Asset closeMenuIcon;  // and while it is open
    float menuHeight = 100.0f;
    int menuPadding = 10;
    std::vector<ThumbnailMenuItem> thumbnails;
    bool isOpen = false;
    std::string buttonPrefab = "thumbnail_button";  // template of one thumbnail button (a button with a raw image)
    // Found.
    platform::Ref<platform::Object> _menuRoot;
    platform::Ref<platform::Object> _menu;
    platform::Ref<platform::Button> _menuToggle;
    platform::Ref<platform::Image> _menuToggleImage;
    platform::Vector2 _menuPositionTarget{0, 0};
    platform::Ref<platform::Object> _menuContent;
    platform::Ref<platform::Camera> _foregroundCamera;

    void InitializeMenu();
    void ToggleMenu();
    void SetMenuOpen(bool menuIsOpen);
    void UpdateMenuToggleSprite();
    // Whether a screen point lies on the strip or on the toggle button.
    bool ScreenPointIsInsideMenu(platform::Vector2 point) const;
    // The second value is not used.
    void SetMenuHeightAndPadding(float height, float unused = 0.0f);
    // The click of a thumbnail button: jumps to its item's step.
    void HandleThumbnailButton();
    // The same for the index-th item (the button's place among its siblings).
    void JumpTo(int index);

    // The size of a thumbnail button for a picture of width x height: c high and as wide as the picture's
    // aspect gives, c being the strip's height less the padding above and below.
    platform::Vector2 ButtonSize(float width, float height) const;

    // Screen pixels per reference pixel of the renderer's reference screen, blended by its width/height
    // match as a canvas scaler blends them: the strip and its toggle grow and shrink with the screen like
    // the in-comic menu's button beside them.
    float ScreenScale() const;

    void Update() override;

private:
    bool Built() const;
    // Scales the menu root (strip and toggle) by ScreenScale while it keeps covering its canvas.
    void FollowScreen();
    platform::Vector2 PictureSize(size_t index) const;
    std::string warnedAbout_;
};

}  // namespace Inkwell::Folio
