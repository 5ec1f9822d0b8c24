"""The comic's caption texts in English and French, by key. build_scene.py writes them to locale/<Language>.yaml
(a key missing in one language is an error: every text is written in both)."""

TEXTS = {
    # chapter 1: three narration boxes; the rest stays wordless
    "c1.evening": ("Saltmere, the evening the gulls came inland.", "Saltmere, le soir où les mouettes vinrent à terre."),
    "c1.gone": ("The sun went down. Comet did not come back.", "Le soleil se coucha. Comet ne revint pas."),
    "c1.end": ("End of chapter one", "Fin du premier chapitre"),
    # chapter 2
    "c2.sea": ("Out past the harbour mouth, the sea was black and still.",
               "Passé l'entrée du port, la mer était noire et immobile."),
    "c2.ladder": ("The ship's lanterns burned. No one called out.", "Les lanternes du navire brûlaient. Personne n'appela."),
    "c2.climb": ("A rope ladder hung down the hull, as if someone expected her.",
                 "Une échelle de corde pendait le long de la coque, comme si quelqu'un l'attendait."),
    "c2.up": ("Up she went.", "Elle grimpa."),
    "c2.nobody": ("Lanterns everywhere. Nobody at all.", "Des lanternes partout. Personne."),
    "c2.late": ("You took your time, Wren.", "Tu en as mis, du temps, Wren."),
    "c2.who": ("Who are you? How do you know my name?", "Qui êtes-vous ? Comment savez-vous mon nom ?"),
    "c2.keep": ("Tamsin. I keep what the wind takes.", "Tamsin. Je garde ce que le vent emporte."),
    "c2.lost": ("Kites, hats, letters, a thousand odd socks: all that ever blew away.",
                "Des cerfs-volants, des chapeaux, des lettres, mille chaussettes : tout ce que le vent a emporté."),
    "c2.comet": ("Comet! Grandad made her.", "Comet ! C'est grand-père qui l'a faite."),
    "c2.mine": ("She's mine.", "Elle est à moi."),
    "c2.torn": ("She's torn. Mend her, and the wind will let her go.",
                "Elle est déchirée. Répare-la, et le vent la laissera partir."),
    "c2.scarf": ("Wren tied her scarf over the tear, the way Grandad taught her.",
                 "Wren noua son écharpe sur la déchirure, comme grand-père le lui avait appris."),
    "c2.dawn": ("The wind turns at dawn. Fly her home.", "Le vent tourne à l'aube. Ramène-la chez toi."),
    "c2.upyougo": ("Up you go, Comet!", "Vas-y, Comet !"),
    "c2.lamp": ("On the headland the lamp was still turning.", "Sur le cap, le phare tournait encore."),
    "c2.hold": ("Hold on tight. She knows the way.", "Tiens bon. Elle connaît le chemin."),
    "c2.home": ("By sunrise she was home.", "Au lever du soleil, elle était rentrée."),
    "c2.mist": ("Behind her the ship went into the mist.", "Derrière elle, le navire entra dans la brume."),
    "c2.thanks": ("Thank you, Tamsin!", "Merci, Tamsin !"),
    "c2.weather": ("Kite weather.", "Un temps à cerf-volant."),
    "c2.after": ("And every windy evening after, Comet flew.", "Et chaque soir de vent, depuis, Comet vola."),
}
LANGUAGES = ("English", "French")

def write_locales(root, extra=None):
    """Writes locale/<Language>.yaml from TEXTS and `extra` (more key -> (English, French) pairs)."""
    import json, os
    table = dict(TEXTS)
    for k, v in (extra or {}).items():
        if k in table and table[k] != v:
            raise SystemExit("locale key %s is given twice with different texts" % k)
        table[k] = v
    os.makedirs(os.path.join(root, "locale"), exist_ok=True)
    for i, lang in enumerate(LANGUAGES):
        lines = ["# Kite Weather in %s. Written by content/tools/build_scene.py from locale_texts.py." % lang]
        for k in sorted(table):
            lines.append("%s: %s" % (k, json.dumps(table[k][i], ensure_ascii=False)))
        open(os.path.join(root, "locale", lang + ".yaml"), "w").write("\n".join(lines) + "\n")
