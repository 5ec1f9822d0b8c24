"""For readers who cannot see or hear the comic: what every step of both chapters shows (a short line read as
the step arrives, a long one read on request), who speaks, and a caption for every sound, in English and
French. build_scene.py puts the descriptions on each chapter's FolioScene, caption_content.py the speakers
on the captions and sound_content.py the sound captions on the audio states; every text here is a locale key,
written to locale/<Language>.yaml with the rest (write_locales). The voices are in comic.yaml.

A description says what the beat shows, who is where, their faces and postures, as a describer would: present
tense, what matters first, no interpretation the picture does not give."""

# The speakers the captions name, with the key of their name (comic.yaml `speakers`).
SPEAKERS = {"narrator": "speaker.narrator", "wren": "speaker.wren", "tamsin": "speaker.tamsin"}
SPEAKER_TEXTS = {
    "speaker.narrator": ("Narrator", "Narrateur"),
    "speaker.wren": ("Wren", "Wren"),
    "speaker.tamsin": ("Tamsin", "Tamsin"),
}

# Sound captions, by the sound's name in sound_content.py: (English, French).
SOUNDS = {
    "c1.sea": ("[waves wash against the harbour wall]", "[les vagues battent le mur du port]"),
    "c1.wind": ("[a steady wind blows off the sea]", "[un vent régulier souffle de la mer]"),
    "c1.gulls": ("[gulls cry overhead]", "[des mouettes crient au-dessus]"),
    "c1.snap": ("[snap! the kite line breaks]", "[clac ! la ficelle du cerf-volant casse]"),
    "c1.lamp": ("[the lighthouse lamp clunks on and hums]", "[la lampe du phare s'allume avec un déclic et bourdonne]"),
    "c1.oars": ("[oars creak and splash]", "[les rames grincent et clapotent]"),
    "c2.sea": ("[the sea laps at the little boat]", "[la mer clapote contre la petite barque]"),
    "c2.night": ("[a low hum of night over the water]", "[un bourdonnement sourd de nuit sur l'eau]"),
    "c2.dawn": ("[a bright, soft chord of morning]", "[un accord doux et clair du matin]"),
    "c2.oars": ("[oars splash steadily]", "[les rames clapotent régulièrement]"),
    "c2.creak": ("[the ship's timbers creak]", "[le bois du navire grince]"),
    "c2.gull": ("[a gull cries and takes off]", "[une mouette crie et s'envole]"),
    "c2.lamp": ("[the lamp clunks round and hums]", "[la lampe tourne avec un déclic et bourdonne]"),
    "c2.wind": ("[a gust of wind]", "[une rafale de vent]"),
}

def sound_key(chapter, name):
    """The locale key of a sound's caption ("snd.c1.gulls"); the sound must have one."""
    key = "%s.%s" % (chapter, name)
    if key not in SOUNDS:
        raise SystemExit("sound %s has no caption in describe_content.py" % key)
    return "snd." + key

# Per chapter, one entry per step: (short English, short French, long English, long French).
DESCRIBED = {
    "c1": [
        ("Dusk over a harbour town.", "Le crépuscule sur une ville portuaire.",
         "A wide view at dusk. A low orange sun sits on a calm sea. Across the water lie the roofs of a small harbour "
         "town, fishing boats at the quay, and on the headland to the right a red-and-cream striped lighthouse. Gulls "
         "drift in a violet sky.",
         "Vue large au crépuscule. Un soleil orange et bas repose sur une mer calme. De l'autre côté de l'eau, les toits "
         "d'une petite ville portuaire, des bateaux de pêche à quai et, sur le cap à droite, un phare rayé rouge et crème. "
         "Des mouettes planent dans un ciel violet."),
        ("The view narrows and drifts toward the headland.", "La vue se resserre et glisse vers le cap.",
         "The picture closes to a long band across the middle of the screen, and the view slides slowly right, toward "
         "the headland and its lighthouse. The page around it is cream.",
         "L'image se referme en une longue bande au milieu de l'écran, et la vue glisse lentement vers la droite, vers le "
         "cap et son phare. La page autour est crème."),
        ("Wren runs up the hill, string in hand.", "Wren monte la colline en courant, la ficelle à la main.",
         "A panel slides in from the left: a green hill against the evening sky. Wren, a girl in a yellow coat and red scarf, runs "
         "uphill, leaning forward, one hand holding the kite string that trails up out of the frame.",
         "Une case entre par la gauche : une colline verte contre le ciel du soir. Wren, une fillette en manteau jaune et écharpe rouge, "
         "monte la pente en courant, penchée en avant, une main tenant la ficelle du cerf-volant qui file hors du cadre."),
        ("Comet climbs into the sky.", "Comet monte dans le ciel.",
         "A tall panel slides in from the right, looking up into the sky. Comet, a red diamond kite with a long tail, "
         "climbs steeply on its line between pink and cream clouds.",
         "Une haute case entre par la droite, le regard levé vers le ciel. Comet, un cerf-volant rouge en losange à longue "
         "queue, monte en flèche au bout de sa ficelle, entre des nuages roses et crème."),
        ("Higher and higher.", "De plus en plus haut.",
         "The harbour band lifts away off the top of the screen and the kite's panel grows. Comet is small and high now, "
         "its tail rippling; below, Wren stands on the hilltop holding the line taut.",
         "La bande du port s'envole par le haut de l'écran et la case du cerf-volant grandit. Comet est petit et haut à "
         "présent, sa queue ondule ; en bas, Wren se tient au sommet de la colline, la ficelle bien tendue."),
        ("The wind rises; Wren leans back on the line.", "Le vent se lève ; Wren se penche en arrière sur la ficelle.",
         "The wind picks up: clouds race across the sky and a flock of gulls scatters. Wren leans right back, heels "
         "dug into the grass, both hands gripping the straining line. Comet is pulled sideways, high above.",
         "Le vent forcit : les nuages filent dans le ciel et une volée de mouettes s'éparpille. Wren se penche loin en "
         "arrière, les talons plantés dans l'herbe, les deux mains serrées sur la ficelle tendue. Là-haut, Comet est "
         "tiré de côté."),
        ("Snap. The line breaks.", "Clac. La ficelle casse.",
         "The kite's panel flashes cream. The line has snapped: its loose end whips down, and Comet is free, tilting "
         "away on the wind.",
         "La case du cerf-volant s'éclaire de crème. La ficelle a cassé : le bout libre retombe en fouettant, et Comet "
         "est libre, emporté de travers par le vent."),
        ("Comet tumbles away over the sea.", "Comet s'éloigne en culbutant au-dessus de la mer.",
         "One panel fills the whole screen: the open sea at sunset. Comet tumbles end over end far out over the water, "
         "its tail twisting, getting smaller.",
         "Une seule case occupe tout l'écran : la mer au coucher du soleil. Comet culbute très loin au-dessus de l'eau, "
         "sa queue se tordant, de plus en plus petit."),
        ("Wren runs down the cliff path after it.", "Wren dévale le sentier de la falaise à sa poursuite.",
         "A cliff path above the rocks. Wren runs downhill toward the sea, arms out for balance, scarf flying behind "
         "her, eyes on the sky.",
         "Un sentier de falaise au-dessus des rochers. Wren dévale la pente vers la mer, les bras écartés pour garder "
         "l'équilibre, l'écharpe flottant derrière elle, les yeux au ciel."),
        ("The kite is a red speck against the setting sun.", "Le cerf-volant n'est plus qu'un point rouge devant le soleil couchant.",
         "A huge setting sun fills the sky, deep orange over the horizon. Against it, tiny and far away, Comet is a "
         "single red speck. A few gulls wheel below.",
         "Un immense soleil couchant remplit le ciel, orange profond au-dessus de l'horizon. Devant lui, minuscule et "
         "lointain, Comet n'est plus qu'un point rouge. Quelques mouettes tournoient plus bas."),
        ("Wren at the end of the rocks, arm out. Too late.", "Wren au bout des rochers, le bras tendu. Trop tard.",
         "Wren stands at the very end of the rocks with the sea in front of her, one arm stretched out toward the sky "
         "and the broken string hanging from her hand. The panel darkens to violet around her.",
         "Wren se tient tout au bout des rochers, la mer devant elle, un bras tendu vers le ciel, la ficelle cassée "
         "pendant de sa main. La case s'assombrit en violet autour d'elle."),
        ("The sun sinks; the first star appears.", "Le soleil se couche ; la première étoile paraît.",
         "The sun slips below the sea and the colours drain to violet and navy. In the top right corner a small panel "
         "opens on the first star of the evening. Narration: The sun went down. Comet did not come back.",
         "Le soleil glisse sous la mer et les couleurs virent au violet et au bleu marine. Dans le coin en haut à droite, "
         "une petite case s'ouvre sur la première étoile du soir. Narration : Le soleil se coucha. Comet ne revint pas."),
        ("On the headland, the lighthouse lamp comes on.", "Sur le cap, la lampe du phare s'allume.",
         "Night slides in beside Wren's darkening strip: up on the headland the lighthouse lamp comes on, a gold light "
         "at the top of the striped tower, under a crescent moon.",
         "La nuit entre à côté de la bande de Wren qui s'assombrit : là-haut sur le cap, la lampe du phare s'allume, une "
         "lumière dorée au sommet de la tour rayée, sous un croissant de lune."),
        ("Night fills the screen; the beams begin to turn.", "La nuit remplit l'écran ; les faisceaux se mettent à tourner.",
         "Wren's strip leaves the screen. The night view fills it: a dark sea under stars, the lighthouse on the left, "
         "and its two beams beginning to turn.",
         "La bande de Wren quitte l'écran. La vue de nuit le remplit : une mer sombre sous les étoiles, le phare à gauche, "
         "et ses deux faisceaux qui commencent à tourner."),
        ("The twin beams sweep across the dark water.", "Les deux faisceaux balaient l'eau sombre.",
         "Two long pale beams from the lighthouse sweep slowly over the black water, lighting a path of ripples as "
         "they pass.",
         "Deux longs faisceaux pâles venus du phare balaient lentement l'eau noire, éclairant au passage un chemin de "
         "rides."),
        ("Far out, the beam finds a ship.", "Au large, le faisceau trouve un navire.",
         "The beam touches something far out on the sea: a tall old sailing ship with dark sails, where no ship was a "
         "moment before.",
         "Le faisceau effleure quelque chose au large : un grand vieux voilier aux voiles sombres, là où il n'y avait "
         "aucun navire un instant plus tôt."),
        ("Close on the rigging: Comet, caught in the lines.", "Gros plan sur le gréement : Comet, pris dans les cordages.",
         "An inset comes out of the dark: the ship's rigging up close. Comet hangs tangled high in the ropes, its tail "
         "knotted round a line, lit by small lanterns that nobody carries.",
         "Un médaillon sort de l'obscurité : le gréement du navire de près. Comet pend, emmêlé haut dans les cordages, la "
         "queue nouée autour d'une corde, éclairé par de petites lanternes que personne ne porte."),
        ("Wren's face in the lamp light. She has decided.", "Le visage de Wren dans la lumière du phare. Sa décision est prise.",
         "A close-up of Wren's face, lit gold from one side by the lamp. Her jaw is set and her eyes look out to sea, "
         "steady and determined.",
         "Gros plan sur le visage de Wren, éclairé d'or d'un côté par la lampe. Sa mâchoire est serrée et ses yeux "
         "regardent la mer, fermes et résolus."),
        ("She lights a lantern and pushes off in a rowing boat.", "Elle allume une lanterne et pousse une barque à l'eau.",
         "At the water's edge Wren sits in a little rowing boat with a lit lantern at the bow, pulling on the oars and "
         "moving out onto the dark sea.",
         "Au bord de l'eau, Wren est assise dans une petite barque, une lanterne allumée à la proue ; elle tire sur les "
         "rames et s'avance sur la mer sombre."),
        ("One small lantern on the black sea, heading for the ship.", "Une petite lanterne sur la mer noire, en route vers le navire.",
         "A wide view of the night sea: a single small lantern, Wren's boat, crosses the black water toward the distant "
         "ship. The picture darkens. The words End of chapter one appear at the bottom.",
         "Vue large de la mer de nuit : une seule petite lanterne, la barque de Wren, traverse l'eau noire vers le navire "
         "lointain. L'image s'assombrit. Les mots Fin du premier chapitre apparaissent en bas."),
    ],
    "c2": [
        ("Night: the little boat rows toward the lantern ship.", "La nuit : la petite barque rame vers le navire aux lanternes.",
         "A wide night view. Wren's rowing boat, its lantern glowing, is small on the dark sea, heading for the tall ship "
         "hung with lanterns. Behind, the lighthouse beam sweeps the sky.",
         "Vue large de nuit. La barque de Wren, sa lanterne allumée, est toute petite sur la mer sombre et se dirige vers "
         "le grand navire couvert de lanternes. Derrière, le faisceau du phare balaie le ciel."),
        ("Closer: the boat beneath the ship's lanterns.", "Plus près : la barque sous les lanternes du navire.",
         "Closer in, the boat rocks below the ship's dark hull, lit by the warm glow of its many lanterns. Wren rests on "
         "her oars and looks up.",
         "De plus près, la barque se balance sous la coque sombre du navire, éclairée par la lueur chaude de ses "
         "nombreuses lanternes. Wren s'arrête de ramer et lève les yeux."),
        ("A rope ladder hangs down the hull.", "Une échelle de corde pend le long de la coque.",
         "The hull slides in beside the sea: tall curved planks, and a rope ladder hanging straight down to the water, "
         "as if left ready.",
         "La coque entre à côté de la mer : de hautes planches courbes, et une échelle de corde qui descend tout droit "
         "jusqu'à l'eau, comme laissée prête."),
        ("Wren climbs; the view climbs with her.", "Wren grimpe ; la vue grimpe avec elle.",
         "Wren climbs the rope ladder hand over hand, her scarf hanging down. The view rises with her up the side of the "
         "hull.",
         "Wren grimpe à l'échelle de corde, une main après l'autre, l'écharpe pendante. La vue monte avec elle le long "
         "de la coque."),
        ("Over the rail: lanterns everywhere, nobody.", "Par-dessus le bastingage : des lanternes partout, personne.",
         "Wren looks over the rail onto the deck. Lanterns hang everywhere, on masts and ropes, and the deck is empty: "
         "coils of rope, crates, nobody at all.",
         "Wren regarde le pont par-dessus le bastingage. Des lanternes pendent partout, aux mâts et aux cordages, et le "
         "pont est vide : des rouleaux de corde, des caisses, personne."),
        ("A voice from the dark: You took your time, Wren.", "Une voix sort de l'ombre : Tu en as mis, du temps, Wren.",
         "The empty deck. A speech balloon points off the right edge of the panel, into the dark: someone unseen speaks. "
         "Wren freezes.",
         "Le pont vide. Une bulle pointe hors du bord droit de la case, vers l'ombre : quelqu'un qu'on ne voit pas parle. "
         "Wren se fige."),
        ("Tamsin steps into the light; Wren asks who she is.", "Tamsin entre dans la lumière ; Wren lui demande qui elle est.",
         "An old woman steps into the lantern light on the right, leaning on a tall lantern pole: Tamsin, white-haired, in "
         "a long dark blue coat. On the left, Wren faces her, wide-eyed, and speaks.",
         "Une vieille femme entre dans la lumière des lanternes à droite, appuyée sur une haute perche à lanterne : "
         "Tamsin, aux cheveux blancs, en long manteau bleu sombre. À gauche, Wren lui fait face, les yeux écarquillés, et parle."),
        ("Tamsin: I keep what the wind takes.", "Tamsin : Je garde ce que le vent emporte.",
         "Tamsin answers calmly, pole in hand, a small smile on her face. Wren listens. A gull watches from the rail "
         "between them.",
         "Tamsin répond calmement, la perche à la main, un petit sourire aux lèvres. Wren écoute. Une mouette les "
         "observe depuis le bastingage, entre elles deux."),
        ("Overhead: lines full of lost things.", "Au-dessus : des cordages pleins d'objets perdus.",
         "An inset comes down from the top: the ship's lines overhead, strung with kites, hats, letters and odd socks, "
         "all the things the wind has ever blown away.",
         "Un médaillon descend du haut : les cordages du navire au-dessus, chargés de cerfs-volants, de chapeaux, de "
         "lettres et de chaussettes dépareillées, tout ce que le vent a jamais emporté."),
        ("Tamsin holds out Comet, torn.", "Tamsin tend Comet, déchiré.",
         "A close view of Tamsin's hands holding out Comet. The red kite has a long tear across it. Wren, just below the "
         "panel, cries out.",
         "Gros plan sur les mains de Tamsin qui tendent Comet. Le cerf-volant rouge a une longue déchirure. Wren, juste "
         "sous la case, s'écrie."),
        ("She's mine. — She's torn. The gull takes off.", "Elle est à moi. — Elle est déchirée. La mouette s'envole.",
         "Wren and Tamsin face each other. Wren claims the kite; Tamsin answers that it is torn and must be mended before "
         "the wind will let it go. The gull lifts off the rail and flies away.",
         "Wren et Tamsin se font face. Wren réclame le cerf-volant ; Tamsin répond qu'il est déchiré et qu'il faut le "
         "réparer pour que le vent le laisse partir. La mouette quitte le bastingage et s'envole."),
        ("Wren ties her red scarf over the tear.", "Wren noue son écharpe rouge sur la déchirure.",
         "A close view of Wren's hands tying her red scarf over the tear in the kite, carefully, pulling the knot tight.",
         "Gros plan sur les mains de Wren qui nouent son écharpe rouge sur la déchirure du cerf-volant, avec soin, en "
         "serrant le nœud."),
        ("The sky pales. Tamsin: Fly her home.", "Le ciel pâlit. Tamsin : Ramène-la chez toi.",
         "The sky behind them turns pale with the coming dawn. Tamsin, standing tall with her pole, tells Wren the wind "
         "turns at dawn. Wren holds the mended kite.",
         "Derrière elles, le ciel pâlit avec l'aube qui vient. Tamsin, droite avec sa perche, dit à Wren que le vent "
         "tourne à l'aube. Wren tient le cerf-volant réparé."),
        ("At the prow in the first light, Comet rises.", "À la proue, aux premières lueurs, Comet s'élève.",
         "At the ship's prow in the pink first light, Wren lets Comet go. The kite, scarf knotted on it, rises into the "
         "wind, and Wren calls after it, smiling.",
         "À la proue du navire, dans la première lueur rose, Wren lâche Comet. Le cerf-volant, l'écharpe nouée dessus, "
         "s'élève dans le vent, et Wren l'encourage en souriant."),
        ("The lighthouse, its lamp still sweeping.", "Le phare, sa lampe tournant encore.",
         "Beside her, a tall panel of the headland at dawn: the lighthouse, its lamp still turning, its beam sweeping "
         "pale across the morning sky.",
         "À côté d'elle, une haute case du cap à l'aube : le phare, sa lampe tournant encore, son faisceau pâle balayant "
         "le ciel du matin."),
        ("The kite pulls the ship toward the harbour.", "Le cerf-volant tire le navire vers le port.",
         "Comet flies high ahead of the ship, its line taut, pulling the whole ship across the water toward the harbour. "
         "Tamsin speaks from off the panel.",
         "Comet vole haut devant le navire, la ficelle tendue, tirant tout le navire sur l'eau vers le port. Tamsin parle "
         "depuis l'extérieur de la case."),
        ("Morning over the harbour: the boat at the quay.", "Le matin sur le port : la barque à quai.",
         "Morning light over the harbour town. Wren's little rowing boat is tied up at the quay among the fishing boats.",
         "La lumière du matin sur la ville portuaire. La petite barque de Wren est amarrée à quai parmi les bateaux de "
         "pêche."),
        ("The ship fades into the mist; Wren waves.", "Le navire disparaît dans la brume ; Wren fait signe.",
         "Out at sea the ship fades into the morning mist, its lanterns going pale. On the shore Wren waves and calls "
         "her thanks.",
         "Au large, le navire s'efface dans la brume du matin, ses lanternes pâlissant. Sur le rivage, Wren fait de grands "
         "signes et crie merci."),
        ("On the hill, Wren flies Comet, scarf and all.", "Sur la colline, Wren fait voler Comet, écharpe comprise.",
         "The green hill below the harbour band. Wren stands on it, happy, flying Comet, the red scarf fluttering on the "
         "kite like a second tail.",
         "La colline verte sous la bande du port. Wren s'y tient, heureuse, et fait voler Comet, l'écharpe rouge flottant "
         "sur le cerf-volant comme une seconde queue."),
        ("The harbour in the morning, Comet high above.", "Le port au matin, Comet tout là-haut.",
         "A wide view of the harbour town in morning sun, the lighthouse on its headland, and Comet high above it all, a "
         "small red diamond in a clear sky.",
         "Vue large de la ville portuaire au soleil du matin, le phare sur son cap, et Comet tout là-haut, petit losange "
         "rouge dans un ciel clair."),
    ],
}

def descriptions(chapter):
    """The chapter's FolioScene `descriptions`: one {short, long} of keys per step."""
    return [{"short": "%s.d%02d.short" % (chapter, i), "long": "%s.d%02d.long" % (chapter, i)}
            for i in range(len(DESCRIBED[chapter]))]

def texts():
    """Every key -> (English, French) of this file, for write_locales."""
    out = dict(SPEAKER_TEXTS)
    for k, v in SOUNDS.items():
        out["snd." + k] = v
    for chapter, steps in DESCRIBED.items():
        for i, (se, sf, le, lf) in enumerate(steps):
            out["%s.d%02d.short" % (chapter, i)] = (se, sf)
            out["%s.d%02d.long" % (chapter, i)] = (le, lf)
    return out
