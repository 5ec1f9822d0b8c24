/*
 * Lists a page's fields by name in a table that is built once, on the first call.
 */
#include "folio/core/ComicPage.h"

namespace Inkwell::Folio {

const platform::FieldTable& ComicPage::Fields() {
    static const platform::FieldTable table("ComicPage", {
        {"minIndex", &ComicPage::minIndex},
        {"maxIndex", &ComicPage::maxIndex},
        {"pageObject", &ComicPage::pageObject},
    });
    return table;
}

}  // namespace Inkwell::Folio
