#pragma once
// The save game and the settings, in memory and in their two files under "<data dir>/Saves". Global state
// with free operations; no instances.
#include <optional>
#include <string>

#include "app/save/SaveData.h"
#include "app/save/SaveSettings.h"
#include "platform/reflect/FlatRecordCodec.h"

class SaveSystem {
public:
    SaveSystem() = delete;

    static inline std::optional<SaveData> saveGame;
    static inline std::optional<::SaveSettings> saveSettings;
    static inline std::optional<::SaveSettings> defaultSettings;
    // Base render resolution for dynamic resolution scaling; never written to disk.
    static inline int ResX = 3840;
    static inline int ResY = 2160;
    static inline int RefreshRate = 60;

    static constexpr const char* kSaveGameName = "SaveGame";
    static constexpr const char* kSettingsName = "gameSettings";

    static bool Load() { return LoadSaveGame(); }
    // Reads the save game, or makes a fresh one current; always true.
    static bool LoadSaveGame();
    // A fresh save game in memory only.
    static void ResetSaveGame();
    // Records the running scene and target step and writes the save game.
    static void Save();
    // The same save, written only when its bytes differ from those the file holds; whether it wrote.
    static bool SaveIfChanged();
    // A fresh save game (flags carried over), current and written.
    static void ResetGame();
    // Whether a settings record was read.
    static bool LoadSettings();
    // Default records current, and written; always true.
    static bool LoadDefaultSettingValues();
    // The six settings the options panels set; any other setting keeps its current value.
    static void SaveSettings(float masterVolume, float musicVolume, float effectVolume, bool inverseCameraPan,
                             bool fullHD, bool swipeToAdvance);
    // Makes `settings` current and writes it.
    static void SaveSettings(const ::SaveSettings& settings);
    static void InitializeDynamicResolutionBaseRes(int width, int height, int refreshRate);

    static void CheckForDirectory();
    static std::string saveDir();
    static std::string CreateFilePath(const std::string& baseName);

    static std::string Encode(const SaveData& data);
    static std::string EncodeSettings(const ::SaveSettings& settings);
    static std::optional<SaveData> Decode(const std::string& text);
    static std::optional<::SaveSettings> DecodeSettings(const std::string& text);

    // The stored text of any record with a field table (Base64 of its flat JSON), and back: none when the
    // text is not Base64 of UTF-8 JSON of an object, or a member has the wrong type. Both files are these.
    template <platform::Record T>
    static std::string EncodeRecord(const T& record) {
        return EncodeStored(platform::FlatRecordCodec::Of<T>(), &record);
    }
    template <platform::Record T>
    static std::optional<T> DecodeRecord(const std::string& text) {
        T record{};
        if (!DecodeStored(platform::FlatRecordCodec::Of<T>(), text, &record)) return std::nullopt;
        return record;
    }

    // The state of a fresh program run (tests).
    static void ResetState();

private:
    static void Save(bool onlyIfChanged, bool& wrote);
    static void WriteSaveGame(bool onlyIfChanged, bool& wrote);
    static bool Write(const std::string& baseName, const std::string& text);
    // The stored text of the save file as last read or written here (none: unknown, or no file).
    static inline std::optional<std::string> saveFileText_;
    static std::string EncodeStored(const platform::FlatRecordCodec& codec, const void* record);
    static bool DecodeStored(const platform::FlatRecordCodec& codec, const std::string& text, void* record);
    static std::optional<std::string> ReadIfPresent(const std::string& baseName);
};
