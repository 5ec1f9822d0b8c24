/*
 * Lets a button follow the pointer and open the studio's page. Hover and HoverExit set and clear
 * the event system's selection, and GoToPage opens the address given by the open comic. All three
 * are registered by name as UI handlers.
 */
#include "app/scenes/GoToAshgrovePage.h"

#include "platform/content/Comic.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "platform/base/Log.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/UiEvent.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& GoToAshgrovePage::Type() {
    static const auto type =
        platform::ComponentType::Of<GoToAshgrovePage>("GoToAshgrovePage", {{"butt", &GoToAshgrovePage::butt}});
    return type;
}

void GoToAshgrovePage::Hover() {
    if (platform::EventSystem* events = platform::EventSystem::current()) events->SetSelectedGameObject(butt.get());
}

// Clears the selection whatever it is, even if something other than this button has been selected
// since Hover.
void GoToAshgrovePage::HoverExit() {
    if (platform::EventSystem* events = platform::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

void GoToAshgrovePage::GoToPage() {
    // The comic is asked only when one is open. The choice yields a temporary string, which the
    // reference keeps alive to the end of the method.
    const std::string& url = platform::Comic::isOpen() ? platform::Comic::current().studioUrl : std::string();
    // No open comic and a comic without an address both end here, with a warning and no page.
    if (url.empty()) {
        platform::Log::Warning("GoToAshgrovePage: the comic names no studioUrl");
        return;
    }
    platform::Application::OpenURL(url);  // refuses anything but http and https
}

void RegisterGoToAshgrovePage() {
    ::platform::ComponentRegistry::Add(GoToAshgrovePage::Type());
    ::platform::UiHandlerRegistry::AddAll<GoToAshgrovePage>({{"Hover", &GoToAshgrovePage::Hover},
                                                 {"HoverExit", &GoToAshgrovePage::HoverExit},
                                                 {"GoToPage", &GoToAshgrovePage::GoToPage}});
}
