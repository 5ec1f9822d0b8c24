/*
 * Checks a comic's translations by gathering each look-up of a key and comparing it with the
 * language files. The first pass walks the scenes, then the templates, and stores look-ups in
 * sites_ and localizers in readers_; the later checks work from these two lists. Language folders
 * are read on first request and kept in folders_, where the checks also note how many localizers
 * read a folder and which keys were asked for. The search for unused keys needs both notes, so it
 * has to run last. CoverageFindings judges a single look-up without knowing about scenes, and
 * ProgramTexts supplies the texts that come from code instead of content.
 */
#include "folio/captions/TranslationCheck.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "folio/captions/Caption.h"
#include "folio/captions/LocalizedText.h"
#include "folio/captions/Localizer.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ReadingAidKeys.h"
#include "platform/base/InsideFolder.h"
#include "platform/content/Comic.h"
#include "platform/content/SceneChecks.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/ContentMarks.h"
#include "platform/reflect/NearestName.h"
#include "platform/ui/text/Text.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

// ProgramTexts::In hands out pointers to `texts`, so an entry must stay where it is while a Target
// is in use. Another Add can make the vector grow and move its entries, which leaves earlier
// Targets dangling.
struct Registration {
    std::vector<std::string> texts;
    ProgramTextFinder finder;
};
// The list is built on the first call, so Add also works from a static initializer in another
// source file, whatever the order of initialization.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> r;
    return r;
}

// At most 40 bytes of a text for a message, cut between characters.
std::string Cut(const std::string& text) {
    if (text.size() <= 40) return text;
    // 37 bytes and the three dots make 40. The loop steps back while the first dropped byte is a
    // UTF-8 continuation byte: if a two-byte character fills bytes 36 and 37, `end` goes from 37
    // to 36 and the whole character is left out.
    size_t end = 37;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string Shown(const TextUse& use) {
    // Balloons are tested first because captions are collected with empty `words`, which the next
    // test would call an empty text.
    if (use.balloon) return "an empty squashed balloon";
    if (use.words.empty()) return "an empty text";
    return "\"" + Cut(use.words) + "\" as written";
}

std::string Entry(const std::string& key) { return "`" + key + ": \"...\"`"; }

// Joins names for a sentence: one name stands alone, two give "a and b", three give "a, b and c".
// The last name is tested after the first, so a single name gets no " and ".
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

}  // namespace

// A null `finder` is allowed: In then yields no element for these texts, but All still returns
// them, so their keys do not count as unused.
bool ProgramTexts::Add(const std::vector<std::string>& texts, ProgramTextFinder finder) {
    Registrations().push_back({texts, finder});
    return true;
}

std::vector<std::string> ProgramTexts::All() {
    std::vector<std::string> out;
    for (const Registration& r : Registrations()) out.insert(out.end(), r.texts.begin(), r.texts.end());
    return out;
}

// An element found by two registrations comes back twice, each time with the texts of that
// registration. The Targets hold pointers only and are good until the next Add or the end of the
// scene.
std::vector<ProgramTexts::Target> ProgramTexts::In(const platform::Scene& scene) {
    std::vector<Target> out;
    for (const Registration& r : Registrations()) {
        std::vector<const platform::Object*> elements;
        if (r.finder) r.finder(scene, elements);
        for (const platform::Object* e : elements)
            if (e) out.push_back({e, &r.texts});
    }
    return out;
}

// Example with English, French and German files and English as the fallback. A key missing only
// from French gives one warning, since the English text stands in. A key found only in French
// gives two findings, one for English as the default and one for German, and they are errors if
// nothing would be shown. A key found nowhere gives one finding that names all three files. An
// empty `languages` gives none.
std::vector<TranslationFinding> CoverageFindings(const std::vector<LanguageTexts>& languages,
                                                 const std::string& fallback, const TextUse& use) {
    std::vector<TranslationFinding> out;
    const std::string& key = use.key;
    std::vector<const LanguageTexts*> lacking;
    // Stays null when the fallback has no file. No language then matches `def` below, so each
    // lacking file gets the message of the last branch.
    const LanguageTexts* def = nullptr;
    // The first file that has the key, quoted in a message as the place to find the text. Null
    // means that no file has it.
    const LanguageTexts* having = nullptr;
    for (const LanguageTexts& l : languages) {
        if (l.language == fallback) def = &l;
        if (!l.texts.count(key))
            lacking.push_back(&l);
        else if (!having)
            having = &l;
    }
    if (lacking.empty()) return out;
    // With nothing to show the text is lost: an error. Words that stay as written are only not translated.
    const bool lost = use.balloon || use.words.empty();
    if (!having) {
        // The set merges the keys of all files, so a key that several languages share is offered
        // to DidYouMean once.
        std::set<std::string> known;
        std::vector<std::string> files;
        for (const LanguageTexts& l : languages) {
            for (const auto& entry : l.texts) known.insert(entry.first);
            files.push_back(l.file);
        }
        out.push_back({"expected a key of the language files, got \"" + key + "\" (no language has it" +
                           platform::DidYouMean(key, std::vector<std::string>(known.begin(), known.end())) +
                           "): the reader shows " + Shown(use) + "; add " + Entry(key) + " to " + Listed(files) +
                           ", or name a key they have",
                       !lost});
        return out;
    }
    // When the default language has the key, a text is still shown, so the finding stays a warning
    // even for a balloon or an empty text.
    const bool defaultAnswers = def && def->texts.count(key);
    for (const LanguageTexts* l : lacking) {
        if (defaultAnswers) {
            out.push_back({l->file + " has no \"" + key + "\"; the reader shows the " + fallback + " text (\"" +
                               Cut(def->texts.at(key)) + "\"): add " + Entry(key) + " to " + l->file,
                           true});
        } else if (l == def) {
            out.push_back({l->file + " has no \"" + key + "\", and " + fallback +
                               " is the default language: readers of it and of every language without the key see " +
                               Shown(use) + " (" + having->file + " has it): add " + Entry(key) + " to " + l->file,
                           !lost});
        } else {
            out.push_back({l->file + " has no \"" + key + "\", nor has the default language (" + fallback +
                               "): readers of " + l->language + " see " + Shown(use) + ": add " + Entry(key) + " to " +
                               l->file,
                           !lost});
        }
    }
    return out;
}

namespace {

// One scene or template, and where its findings go.
struct Source {
    // `report` points either at the comic's report or at an entry of templateReports_, so whoever
    // collects from a source need not know which kind it is.
    const platform::Scene* scene;
    platform::ContentReport* report;
    bool isTemplate;
};

// One look-up of a key, at the component and field that asks for it.
struct Site {
    // The pointers reach into scenes owned elsewhere: the comic's own, or those in templates_.
    // `field` is empty when the key is the text's own words, as no field then holds it.
    platform::ContentReport* report;
    const platform::Component* at;
    std::string field;
    TextUse use;
    const Localizer* localizer;
};

struct Reader {
    platform::ContentReport* report;
    const Localizer* localizer;
};

// `languages`, `marks` and `shownFiles` run in parallel: index i means the same file in all three,
// so they must grow together. A folder whose name is not plain keeps `plain` false and the lists
// empty, and the checks pass over it.
struct Folder {
    bool plain = false;
    std::vector<LanguageTexts> languages;
    std::vector<LocaleMarks> marks;
    std::vector<std::string> shownFiles;  // the FILE of findings
    int readers = 0;                      // localizers that read it
    std::set<std::string> used;
};

// Gives null for an unset reference as well as for another kind of localizer. Callers treat both
// alike, because only a Localizer has the folder and default language that the checks need.
const Localizer* Real(const AbstractLocalizer* l) { return dynamic_cast<const Localizer*>(l); }

class TranslationCheck {
public:
    TranslationCheck(const platform::ComicScenes& comic, platform::ContentReport& report)
        : comic_(comic), report_(report) {}

    void Run() {
        std::vector<Source> sources;
        for (const auto& entry : comic_.scenes)
            if (entry.scene) sources.push_back({entry.scene, &report_, false});
        LoadTemplates(sources);
        // Collecting has to be complete before the checks start, since they read sites_ and
        // readers_ as finished lists.
        for (const Source& s : sources) Collect(s);
        CheckComicDefault();
        CheckDefaultFiles();
        CheckSites();
        // Relies on CheckDefaultFiles having counted the readers of each folder and on CheckSites
        // having filled `used`. Run earlier, it would report every file as unread.
        CheckUnused();
        for (auto& finding : templateFindings_) report_.Add(finding);
    }

private:
    // Templates are copied into scenes at run time; their texts are uses too, placed in their own files.
    void LoadTemplates(std::vector<Source>& sources) {
        const platform::FolderListing listing = platform::ListInsideFolder(comic_.root, "templates", ".yaml", false);
        for (const auto& file : listing.files) {
            std::vector<platform::ContentError> ignored;  // validate reports the templates' own errors
            // `sources` keeps the address of a report, and that report is built on these marks.
            // Both live in deques, which do not move their elements when they grow at the end; in
            // a vector the next template could leave the earlier addresses dangling.
            auto& marks = templateMarks_.emplace_back();
            templates_.push_back(platform::content::LoadSceneFile(file.listed, file.listed.stem().string(), comic_.root,
                                                                  ignored, &marks));
            auto& report = templateReports_.emplace_back(marks, templateFindings_);
            sources.push_back({templates_.back().get(), &report, true});
        }
    }

    // Reads a folder once and returns the stored entry afterwards, so its read errors are not
    // reported again at each look-up. The reference stays valid when other folders are added,
    // because a map does not move its entries.
    Folder& FolderOf(const std::string& name) {
        auto [it, fresh] = folders_.try_emplace(name);
        Folder& f = it->second;
        if (!fresh) return f;
        f.plain = IsPlainFolderName(name);
        if (!f.plain) return f;
        const platform::FolderListing listing = platform::ListInsideFolder(comic_.root, name, ".yaml", false);
        std::vector<std::filesystem::path> files;
        for (const auto& file : listing.files) files.push_back(file.listed);
        // Fixes the order of languages, and with it the order of findings, whatever order the
        // listing came in.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string language = file.stem().string();
            if (!IsPlainLanguageName(language)) continue;
            std::vector<platform::ContentError> errors;
            LanguageTexts texts{language, name + "/" + language + ".yaml", {}};
            LocaleMarks marks;
            // `marks` receives the position of each key, which CheckUnused needs to point at the
            // line of an unused one.
            ReadLocaleFile(file, comic_.root, texts.texts, errors, &marks);
            // The locale/ folder's own errors are listed for every comic; another folder's only here.
            if (name != "locale") {
                for (auto& e : errors) report_.Add(e);
                for (const auto& [refused, why] : listing.refused)
                    report_.Add({platform::content::DisplayName(refused, comic_.root), 0, 0, "",
                                 "expected a locale file, but it " + why});
            }
            f.languages.push_back(std::move(texts));
            f.marks.push_back(std::move(marks));
            f.shownFiles.push_back(platform::content::DisplayName(file, comic_.root));
        }
        return f;
    }

    void Collect(const Source& s) {
        const platform::Scene& scene = *s.scene;
        // A comic scene's captions look their texts up only when its driver asks for it; a template's
        // captions are copied into such a scene.
        const FolioScene* driver = scene.FindComponent<FolioScene>(true);
        const bool localized = s.isTemplate || (driver && driver->useLocalization);
        for (const Caption* c : scene.FindComponents<Caption>(true)) {
            const Localizer* l = Real(c->localizer.get());
            if (!l || !localized) continue;
            // States that repeat a text make one look-up, placed at the first of them: with "Hi"
            // in states 0 and 2, only `states[0].text` is recorded. The set is new for each
            // caption, so two captions with the same text are both recorded.
            std::set<std::string> seen;
            for (size_t i = 0; i < c->states.size(); ++i) {
                const std::optional<std::string>& text = c->states[i].text;
                if (!text || text->empty() || !seen.insert(*text).second) continue;
                sites_.push_back({s.report, c, "states[" + std::to_string(i) + "].text", {*text, "", true}, l});
            }
        }
        for (const LocalizedText* t : scene.FindComponents<LocalizedText>(true)) {
            const Localizer* l = Real(t->localizer.get());
            if (!l) continue;
            const auto* text = t->object().GetComponent<platform::Text>();
            // With a key, these words are what remains on show if no language answers. Without one
            // they are both the key and the fallback. If both are empty there is nothing to look
            // up and no site is made.
            const std::string words = text ? text->text : std::string();
            if (!t->key.empty())
                sites_.push_back({s.report, t, "key", {t->key, words, false}, l});
            else if (!words.empty())
                sites_.push_back({s.report, t, "", {words, words, false}, l});
        }
        for (const ProgramTexts::Target& target : ProgramTexts::In(scene)) CollectProgramTexts(s, target);
        // Localizers are recorded even if no text refers to them, because CheckDefaultFiles wants
        // the default file of each one.
        for (const Localizer* l : scene.FindComponents<Localizer>(true)) readers_.push_back({s.report, l});
    }

    // Turns each text the program writes into this element into a look-up of its own. That needs a
    // LocalizedText with a localizer and without a key; otherwise a warning takes the place of the
    // look-ups.
    void CollectProgramTexts(const Source& s, const ProgramTexts::Target& target) {
        const std::string first = target.texts->empty() ? std::string() : "\"" + target.texts->front() + "\"";
        const auto* t = target.element->GetComponent<LocalizedText>();
        const Localizer* l = t ? Real(t->localizer.get()) : nullptr;
        if (!l) {
            // With one language or none in locale/ there is nothing to translate into, so a
            // missing localizer is not worth a warning.
            if (FolderOf("locale").languages.size() > 1)
                s.report->Warning(*target.element,
                                  "expected a LocalizedText with a localizer beside this Text, which the reader writes "
                                  "its questions into (" + first + " and others), got " +
                                      (t ? "one without a localizer" : "none") +
                                      ": they read in English in every language; add `- LocalizedText: { localizer: "
                                      "Folio }` (no key) to it");
            return;
        }
        if (!t->key.empty()) {
            s.report->Warning(*t, "key",
                              "expected no key on the text the reader writes its questions into (" + first +
                                  " and others), got \"" + t->key +
                                  "\": a keyed text is set once, so the questions stay untranslated; remove `key`");
            return;
        }
        // These sites share one component and differ only in their key, which is why CheckSites
        // must tell sites apart by both.
        for (const std::string& words : *target.texts) sites_.push_back({s.report, t, "", {words, words, false}, l});
    }

    // comic.yaml's default language names a file, so it must be a plain name.
    void CheckComicDefault() {
        // The name can be read only while a comic is open. An empty name is passed over, as it
        // names no file that could be wrong.
        if (!platform::Comic::isOpen()) return;
        const std::string& name = platform::Comic::current().defaultLanguage;
        if (name.empty() || IsPlainLanguageName(name)) return;
        const platform::ContentMark at = platform::Comic::MarkOf("defaultLanguage");
        report_.Add({(comic_.root / "comic.yaml").string(), at.line, at.column, "defaultLanguage",
                     "expected a language name (letters, digits, - and _, such as English), got \"" + name +
                         "\": it names the file locale/<name>.yaml, so no path may be part of it"});
    }

    // Every localizer falls back to its default language: that file must be there.
    void CheckDefaultFiles() {
        // Several scenes may have a localizer for the same folder and language. The missing file
        // is reported once, at the first of them.
        std::set<std::string> told;
        for (const Reader& r : readers_) {
            Folder& f = FolderOf(r.localizer->folder);
            if (!f.plain) continue;  // the localizer's own check says so
            // Counted before the default language is looked at, so a localizer with an unusable
            // default still counts as a reader and its files are not called unread.
            ++f.readers;
            const std::string fallback = r.localizer->fallbackLanguage();
            // FolderOf keeps only files with plain names, so any other name would look like a
            // missing file here.
            if (!IsPlainLanguageName(fallback)) continue;
            const bool present = std::any_of(f.languages.begin(), f.languages.end(),
                                             [&](const LanguageTexts& l) { return l.language == fallback; });
            const std::string file = r.localizer->folder + "/" + fallback + ".yaml";
            if (present || !told.insert(file).second) continue;
            std::vector<std::string> there;
            for (const LanguageTexts& l : f.languages) there.push_back(l.language);
            // Decides where the error points: at the localizer's own field if it sets one,
            // otherwise at the localizer as a whole, with a hint that the name comes from
            // comic.yaml.
            const bool own = !r.localizer->defaultLanguage.empty();
            r.report->Error(*r.localizer, own ? "defaultLanguage" : "",
                            "expected " + file + ", the texts of the default language " + fallback +
                                (own ? "" : " (comic.yaml `defaultLanguage`)") +
                                ", but there is none: every text the reader's language lacks shows empty; add the "
                                "file" +
                                (there.empty() ? std::string() : ", or name a language the folder has (" + Listed(there) + ")"));
        }
    }

    void CheckSites() {
        // The same component can ask for a key twice, for example when its own words equal a text
        // the program writes into it. The pair of component and key keeps the findings from
        // appearing twice.
        std::set<std::pair<const platform::Component*, std::string>> done;
        for (const Site& site : sites_) {
            Folder& f = FolderOf(site.localizer->folder);
            if (!f.plain) continue;
            // Noted before the tests below can skip the site, so a key counts as used whatever
            // else happens to its look-up.
            f.used.insert(site.use.key);
            // A missing default file is one error of its own, not one per text.
            const std::string fallback = site.localizer->fallbackLanguage();
            if (f.languages.empty()) continue;
            if (!done.emplace(site.at, site.use.key).second) continue;
            for (const TranslationFinding& finding : CoverageFindings(f.languages, fallback, site.use)) {
                if (finding.warning)
                    site.report->Warning(*site.at, site.field, finding.message);
                else
                    site.report->Error(*site.at, site.field, finding.message);
            }
        }
    }

    void CheckUnused() {
        // A scene that could not be read uses keys nobody can see: every one of them would be "unused".
        if (!comic_.AllWhole()) return;
        // Makes sure locale/ is in folders_ even if no localizer names it; the loop below visits
        // only folders that were loaded, and its unread files would go unnoticed.
        FolderOf("locale");
        const std::vector<std::string> programList = ProgramTexts::All();
        // Program texts and reading aid keys are exempt in every folder, since code can ask for
        // them without any site having been collected.
        const std::set<std::string> program(programList.begin(), programList.end());
        const std::set<std::string> aids = ReadingAidKeys(comic_);
        for (auto& [name, f] : folders_) {
            if (!f.plain) continue;
            for (size_t i = 0; i < f.languages.size(); ++i) {
                const LanguageTexts& l = f.languages[i];
                if (l.texts.empty()) continue;
                // One warning covers the whole file here. Going through its keys would repeat the
                // same cause for each entry.
                if (f.readers == 0) {
                    report_.Add({f.shownFiles[i], 1, 1, "",
                                 "no scene has a Localizer that reads " + name + "/, so none of the " +
                                     std::to_string(l.texts.size()) +
                                     " texts of this file is shown; add a Localizer to the scenes that show them "
                                     "(and name it as their `localizer`), or remove the file",
                                 true});
                    continue;
                }
                // Keys that were asked for through this folder but are absent from this file: the
                // candidates for a misspelling. If a scene asks for "Good night" and the file has
                // "Good nigth", the first lands here and the second in `unused`, and NearestName
                // can pair them.
                std::vector<std::string> missingHere;
                for (const std::string& key : f.used)
                    if (!l.texts.count(key)) missingHere.push_back(key);
                std::vector<std::pair<platform::ContentMark, std::string>> unused;
                for (const auto& [key, mark] : f.marks[i])
                    if (!f.used.count(key) && !program.count(key) && !aids.count(key)) unused.emplace_back(mark, key);
                std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
                    return std::pair(a.first.line, a.first.column) < std::pair(b.first.line, b.first.column);
                });
                for (const auto& [mark, key] : unused) {
                    // A key asked for but missing here, close to this one, is most likely the same text misspelt.
                    const std::string near = platform::NearestName(key, missingHere);
                    report_.Add({f.shownFiles[i], mark.line, mark.column, key,
                                 "expected a key that a scene, a template or the reader itself uses, got \"" + key +
                                     "\", which nothing uses" +
                                     (near.empty() ? std::string("; remove it, or use it as a caption's `text` or a "
                                                                 "LocalizedText's `key`")
                                                   : "; a scene asks for \"" + near +
                                                         "\", which this file lacks: spell the two alike"),
                                 true});
                }
            }
        }
    }

    const platform::ComicScenes& comic_;
    platform::ContentReport& report_;
    // Owns the template scenes for as long as the check lives, because sites_ and readers_ point
    // at components inside them. Each scene has its own allocation, so growth of the vector does
    // not move it.
    std::vector<std::unique_ptr<platform::Scene>> templates_;
    std::deque<platform::ContentMarks> templateMarks_;
    std::deque<platform::ContentReport> templateReports_;
    // Findings about templates gather here and join the main report at the end of Run, after those
    // of the scenes.
    std::vector<platform::ContentError> templateFindings_;
    std::map<std::string, Folder> folders_;
    std::vector<Site> sites_;
    std::vector<Reader> readers_;
};

// All state lives in the temporary object, so each validation starts afresh and reads the language
// files again.
void CheckTranslations(const platform::ComicScenes& comic, platform::ContentReport& report) {
    TranslationCheck(comic, report).Run();
}

}  // namespace
}  // namespace Inkwell::Folio

// CheckTranslations is local to this source file, so the check takes part in validation only once
// this function has been called.
void Inkwell::Folio::RegisterTranslationCheck() {
    ::platform::ComicChecks::Add(CheckTranslations);
}
