#pragma once
// What the comic engine reads of the reader's hands-free reading preferences: whether the comic reads
// itself, and at what pace. The shell fills it from its reading preferences; the engine switches `on`
// itself (the key, an input that stops it, a declined chapter question) and hands the record back to
// the shell through the store the shell installs, which keeps it in the reader's file.
namespace Inkwell::Folio {

struct AutoReadSettings {
    static constexpr float kDefaultWordsPerMinute = 240.0f;
    // The pace a reader can choose.
    static constexpr float kSlowestWordsPerMinute = 80.0f;
    static constexpr float kFastestWordsPerMinute = 400.0f;

    bool on = false;
    float wordsPerMinute = kDefaultWordsPerMinute;

    // The process-wide record.
    static AutoReadSettings& Current();

    // Installed once by the shell at registration (wiring, like a registry: a reset keeps it).
    using Store = void (*)(const AutoReadSettings&);
    static void SetStore(Store store);
    // The engine changed the record: the shell keeps it.
    static void Changed();
};

}  // namespace Inkwell::Folio
