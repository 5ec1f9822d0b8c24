#pragma once
// `folio thumbnails COMIC_DIR [--scene NAME]`: opens a chapter headless (or, without a scene, every chapter
// of the comic in reading order, in one run), stands on each of its steps in turn and writes one small PNG
// per step, so authors never draw the thumbnail menu's pictures by hand; `--contact-sheet` lays every
// picture of the walk out on one more PNG.
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct ThumbnailSettings {
    std::string comicDir;
    std::string scene;   // empty: every scene with a FolioScene
    std::string outDir;  // empty: COMIC_DIR/art/thumbnails/SCENE; without a scene, OUT/SCENE per chapter
    std::string contactSheet;  // empty: none
    int width = 160, height = 90;                // each thumbnail
    int screenWidth = 1280, screenHeight = 720;  // the screen the steps are drawn on before reducing
};

// Exit code: 0 every thumbnail (and the contact sheet) written, 1 the comic, the scene or a file could not
// be opened or written, the comic has no chapter, or a chapter has more than FolioScene::kMaxStepCount
// steps; 2 the contact sheet would be one of the pictures. SIGINT, SIGTERM and SIGHUP stop the walk
// after the frame they arrive in: the temporary data folder is removed and the process then ends by
// that signal.
int MakeThumbnails(const ThumbnailSettings& settings);

// Every scene of the comic with a FolioScene, in reading order: each chain of nextSceneName from a
// chapter no other chapter leads to, chains by the name of their first chapter, then any chapters left
// (a ring) by name. Nothing when the comic cannot be opened (error says why).
std::optional<std::vector<std::string>> ChaptersInReadingOrder(const std::string& comicDir, std::string& error);

// The file of one step's thumbnail: step-00.png, step-01.png, ...
std::string ThumbnailFileName(int step);

}  // namespace cli
