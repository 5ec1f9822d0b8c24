"""Every menu, dialog, option label, intro paragraph and title in English and French. The scene builders write
their texts in English (menu_content.py, flow_content.py, options_content.py); `localize` gives each Text of a
scene a LocalizedText with the text's key, so the reader shows it in its language through the scene's
localizer. A Text with no words of its own (a dialog's question, written by the reader) follows its words
instead, and those words are keys too (QUESTIONS)."""
import os
import re

# English -> French, for the texts the builders write.
FRENCH = {
    "Kite Weather": "Kite Weather",   # the title stays
    "a motion comic from Inkwell": "une bande dessinée animée d'Inkwell",
    "Continue": "Continuer",
    "New game": "Nouvelle partie",
    "Credits": "Générique",
    "Lantern Tide": "Lantern Tide",
    "Options": "Options",
    "Exit": "Quitter",
    "Start a new game?\nYour place in the story will be lost.":
        "Commencer une nouvelle partie ?\nVotre place dans l'histoire sera perdue.",
    "Yes": "Oui",
    "No": "Non",
    "Master volume": "Volume général",
    "Music volume": "Volume de la musique",
    "Effects volume": "Volume des effets",
    "Inverted camera pan": "Panoramique inversé",
    "Swipe to advance": "Glisser pour avancer",
    "Full HD": "Full HD",
    "Full screen": "Plein écran",
    "Live reload": "Rechargement en direct",
    "Author overlay (F3)": "Calque d'auteur (F3)",
    "Sound captions": "Sous-titres des sons",
    "Text and reading": "Texte et lecture",
    "Reading": "Lecture",
    "\u203a": "\u203a",
    "100 %": "100 %",
    "Text size": "Taille du texte",
    "High contrast": "Contraste élevé",
    "Font: the comic's own": "Police : celle de la BD",
    "Font: plain (DejaVu Sans)": "Police : simple (DejaVu Sans)",
    "Font: OpenDyslexic": "Police : OpenDyslexic",
    "Motion": "Mouvement",
    "Full": "Complet",
    "Reduced": "Réduit",
    "Still": "Immobile",
    "Hands-free reading (P)": "Lecture automatique (P)",
    "Reading pace": "Rythme de lecture",
    "240": "240",   # the reading pace's words a minute, written over by the panel
    "Read aloud": "À voix haute",
    "Read aloud (V)": "Lecture à voix haute (V)",
    "Voice reads": "La voix lit",
    "Speech rate": "Débit de la voix",
    "Speech volume": "Volume de la voix",
    "Reset to defaults": "Valeurs par défaut",
    # the Controls panel (controls_content.py)
    "Controls": "Commandes",
    "Keyboard": "Clavier",
    "Gamepad": "Manette",
    "While reading": "Pendant la lecture",
    "In menus": "Dans les menus",
    "Reset": "Rétablir",
    "Reset all": "Tout rétablir",
    "Swap": "Échanger",
    "Replace": "Remplacer",
    "Cancel": "Annuler",
    "Back": "Retour",
    "Paused": "En pause",
    "Main menu": "Menu principal",
    "Backlog": "Déjà lu",
    "Bookmarks": "Signets",
    "Search": "Chercher",
    "No lines to show": "Aucune réplique à montrer",
    "Type to search \u00b7 Up and down to choose \u00b7 Enter goes back to that beat \u00b7 Escape closes":
        "Tapez pour chercher \u00b7 Haut et bas pour choisir \u00b7 Entrée y ramène \u00b7 Échap ferme",
    "No bookmarks yet": "Pas encore de signets",
    "Add here": "Ajouter ici",
    "Open": "Ouvrir",
    "Rename": "Renommer",
    "Delete": "Supprimer",
    "Enter opens \u00b7 N adds \u00b7 R renames \u00b7 X deletes \u00b7 Escape goes back":
        "Entrée ouvre \u00b7 N ajoute \u00b7 R renomme \u00b7 X supprime \u00b7 Échap revient",
    "The harbour town of Saltmere keeps its lighthouse painted red and cream, and reads its weather in the sky.":
        "Le port de Saltmere garde son phare peint en rouge et crème, et lit le temps dans le ciel.",
    "For sixty years Wren's grandfather built kites in the loft above the chandlery. The last one he made was red, "
    "with a tail of six knots. He called it Comet.":
        "Pendant soixante ans, le grand-père de Wren a construit des cerfs-volants dans le grenier au-dessus de la "
        "quincaillerie marine. Le dernier était rouge, avec une queue de six nœuds. Il l'appela Comet.",
    "\u201cNever fly her when the gulls come inland,\u201d he used to say. \u201cThe wind that brings them takes "
    "whatever it can reach.\u201d":
        "« Ne la fais jamais voler quand les mouettes viennent à terre, disait-il. Le vent qui les amène emporte "
        "tout ce qu'il peut atteindre. »",
    "He has been gone a year now. Every windy evening Wren climbs the hill with Comet and lets out the line until "
    "the kite is a red star above the sea.":
        "Il est parti depuis un an. Chaque soir de vent, Wren monte sur la colline avec Comet et laisse filer la "
        "ligne jusqu'à ce que le cerf-volant soit une étoile rouge au-dessus de la mer.",
    "Tonight the gulls are flying inland.": "Ce soir, les mouettes volent vers la terre.",
    "Kite Weather\nChapter 2": "Kite Weather\nChapitre 2",
    "The End": "Fin",
    "A motion comic by the Folio team\nStory, drawings, motion and reader: the Folio team":
        "Une bande dessinée animée de l'équipe Folio\nHistoire, dessins, mouvement et liseuse : l'équipe Folio",
    "The reader stands on": "La liseuse repose sur",
    "Thank you for reading.": "Merci de votre lecture.",
    "Back to the main menu": "Retour au menu principal",
    "Visit the studio": "Visiter le studio",
    # credits lines whose words are more than a name and a licence
    "Comic Neue (the lettering) \u2014 SIL Open Font License 1.1": "Comic Neue (le lettrage) \u2014 licence SIL Open Font 1.1",
    "DejaVu fonts \u2014 Bitstream Vera and DejaVu License": "Polices DejaVu \u2014 licence Bitstream Vera et DejaVu",
    "OpenDyslexic (Abelardo Gonzalez) \u2014 CC BY 3.0": "OpenDyslexic (Abelardo Gonzalez) \u2014 licence CC BY 3.0",
    "Fontconfig \u2014 MIT-style Fontconfig License": "Fontconfig \u2014 licence Fontconfig de type MIT",
}
# The questions the reader itself writes into the in-comic dialog, and the words its voice says. Which they
# are is the reader's one list, src/app/menus/ShellTexts.h, read from there: a text added to it cannot go
# untranslated here.
QUESTIONS_FRENCH = {
    "Go to Chapter 2?": "Passer au chapitre 2 ?",
    "Go back to Main Menu?": "Revenir au menu principal ?",
    "Go back to Chapter 1?": "Revenir au chapitre 1 ?",
    "Exit the Comic Book?": "Quitter la bande dessinée ?",
    "Bookmark": "Signet",
    "Beat": "Étape",
    "Bookmark added": "Signet ajouté",
    "Press delete again to remove it": "Appuyez de nouveau sur supprimer pour l'effacer",
    # what the reader's voice says of menu elements, and the reading panel's choices (SpokenTexts)
    "button": "bouton",
    "slider": "curseur",
    "switch": "interrupteur",
    "choice": "choix",
    "on": "activé",
    "off": "désactivé",
    "percent": "pour cent",
    "times": "fois",
    ".": ",",
    "Self-voicing on": "Lecture à voix haute activée",
    "Self-voicing off": "Lecture à voix haute désactivée",
    "Dialogue only": "Dialogues seuls",
    "Dialogue and sounds": "Dialogues et sons",
    "Everything": "Tout",
}

def shell_texts():
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "menus", "ShellTexts.h")
    texts = re.findall(r'static constexpr const char\* k\w+ = "((?:[^"\\]|\\.)*)";', open(header, encoding="utf-8").read())
    if not texts:
        raise SystemExit("no texts found in %s" % header)
    for t in texts:
        if t not in QUESTIONS_FRENCH:
            raise SystemExit("no French text for the reader's own %r: add it to QUESTIONS_FRENCH in "
                             "content/tools/localize_ui.py" % t)
    return texts

QUESTIONS = {en: QUESTIONS_FRENCH[en] for en in shell_texts()}

def french(english):
    if english in FRENCH:
        return FRENCH[english]
    # The credits' library lines: "NAME — LICENCE License" reads "NAME — licence LICENCE".
    m = re.match(r"^(.*) \u2014 (.*?) ?License(.*)$", english)
    if m:
        return "%s \u2014 licence %s%s" % (m.group(1), m.group(2), m.group(3))
    m = re.match(r"^(.*) \u2014 (GNU LGPL [0-9.]+) or later$", english)
    if m:
        return "%s \u2014 %s ou ult\u00e9rieure" % (m.group(1), m.group(2))
    raise SystemExit("no French text for %r: add it to content/tools/localize_ui.py" % english)

def key_for(english):
    slug = re.sub(r"[^a-z0-9]+", "-", english.lower()).strip("-")[:40].strip("-")
    return "ui." + (slug or "text")

USED = {}   # key -> (English, French), filled by localize()

def localize(objects, localizer):
    """Adds a LocalizedText beside every Text in the object trees; `localizer`: the path of the object that holds
    the scene's Localizer."""
    for o in objects:
        comps = o.get("components", [])
        for c in list(comps):
            if "Text" in c:
                words = c["Text"].get("text", "")
                if words:
                    k = key_for(words)
                    if k in USED and USED[k][0] != words:
                        raise SystemExit("two texts share the key %s" % k)
                    USED[k] = (words, french(words))
                    comps.append({"LocalizedText": {"key": k, "localizer": localizer}})
                else:
                    comps.append({"LocalizedText": {"key": "", "localizer": localizer}})
        localize(o.get("children", []), localizer)
    return objects

def language_object():
    return {"name": "Language", "components": [{"Localizer": {}}]}

def all_texts():
    out = dict(USED)
    for en, fr in QUESTIONS.items():
        out[en] = (en, fr)
    return out
