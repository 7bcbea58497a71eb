#!/usr/bin/env python3
"""Writes content/lang/<n>_<name>.xml, one language file per language, from the table below.

Keys are the base-language texts exactly as the scenes and scripts write them; every text
widget with the localising script and every text a script translates needs a row here.
Language 5 must stay Arabic (its texts are shaped before display), and each file's ID is its
position in the language manager's list (content/templates/language_manager.json). Files of
languages no longer listed are removed. Run after editing:
    python3 tools/lang/make_languages.py
"""
import os
from xml.sax.saxutils import escape, quoteattr

# (number, name, file name, column of TEXTS or None for the key itself). English is number 1,
# the language a first start stores outside the gated country.
LANGUAGES = [(0, "Español", "spanish", 0), (1, "English", "english", None),
             (2, "Français", "french", 1), (3, "Deutsch", "german", 2),
             (4, "Português", "portuguese", 3), (5, "العربية", "arabic", 4)]

# key: (es, fr, de, pt, ar)
TEXTS = {
    # Switches and the upgrade widget.
    "ON": ("SÍ", "OUI", "AN", "LIGADO", "تشغيل"),
    "OFF": ("NO", "NON", "AUS", "DESLIGADO", "إيقاف"),
    "DONE": ("HECHO", "FAIT", "FERTIG", "FEITO", "تم"),
    # Menus and shops.
    "PLAY": ("JUGAR", "JOUER", "SPIELEN", "JOGAR", "العب"),
    "SETTINGS": ("AJUSTES", "RÉGLAGES", "EINSTELLUNGEN", "AJUSTES", "الإعدادات"),
    "MUSIC": ("MÚSICA", "MUSIQUE", "MUSIK", "MÚSICA", "الموسيقى"),
    "SOUND": ("SONIDO", "SON", "TON", "SOM", "الصوت"),
    "SENSITIVITY": ("SENSIBILIDAD", "SENSIBILITÉ", "EMPFINDLICHKEIT", "SENSIBILIDADE", "الحساسية"),
    "LANGUAGE": ("IDIOMA", "LANGUE", "SPRACHE", "IDIOMA", "اللغة"),
    "SELECT LANGUAGE": ("ELIGE EL IDIOMA", "CHOISIS LA LANGUE", "SPRACHE WÄHLEN",
                        "ESCOLHA O IDIOMA", "اختر اللغة"),
    "MISSIONS": ("MISIONES", "MISSIONS", "MISSIONEN", "MISSÕES", "المهمات"),
    "MISSION": ("MISIÓN", "MISSION", "MISSION", "MISSÃO", "المهمة"),
    "LEVELS": ("NIVELES", "NIVEAUX", "LEVEL", "NÍVEIS", "المراحل"),
    "LEVEL": ("NIVEL", "NIVEAU", "LEVEL", "NÍVEL", "المرحلة"),
    "LOCKED": ("BLOQUEADO", "VERROUILLÉ", "GESPERRT", "BLOQUEADO", "مقفل"),
    "WEAPON SHOP": ("ARMERÍA", "ARMURERIE", "WAFFENLADEN", "LOJA DE ARMAS", "متجر الأسلحة"),
    "ITEM STORE": ("TIENDA", "BOUTIQUE", "LADEN", "LOJA", "متجر الأدوات"),
    "STORE": ("TIENDA", "BOUTIQUE", "LADEN", "LOJA", "المتجر"),
    "COIN PACKS": ("PAQUETES DE MONEDAS", "PACKS DE PIÈCES", "MÜNZPAKETE", "PACOTES DE MOEDAS",
                   "حزم العملات"),
    "COINS": ("MONEDAS", "PIÈCES", "MÜNZEN", "MOEDAS", "العملات"),
    "BUY": ("COMPRAR", "ACHETER", "KAUFEN", "COMPRAR", "شراء"),
    "UPGRADE": ("MEJORAR", "AMÉLIORER", "VERBESSERN", "MELHORAR", "تطوير"),
    "SELECT": ("ELEGIR", "CHOISIR", "WÄHLEN", "ESCOLHER", "اختيار"),
    "FREE COINS": ("MONEDAS GRATIS", "PIÈCES GRATUITES", "GRATISMÜNZEN", "MOEDAS GRÁTIS",
                   "عملات مجانية"),
    # The simulated ad networks' panels.
    "ADVERTISEMENT": ("PUBLICIDAD", "PUBLICITÉ", "WERBUNG", "PUBLICIDADE", "إعلان"),
    "AD": ("ANUNCIO", "PUB", "WERBUNG", "ANÚNCIO", "إعلان"),
    "INTERSTITIAL AD": ("ANUNCIO A PANTALLA COMPLETA", "PUBLICITÉ PLEIN ÉCRAN", "VOLLBILDWERBUNG",
                        "ANÚNCIO EM TELA CHEIA", "إعلان بملء الشاشة"),
    "REWARDED VIDEO": ("VÍDEO CON PREMIO", "VIDÉO RÉCOMPENSÉE", "VIDEO MIT BELOHNUNG",
                       "VÍDEO PREMIADO", "فيديو بمكافأة"),
    "WATCH TO THE END FOR THE REWARD": ("MÍRALO HASTA EL FINAL PARA EL PREMIO",
                                        "REGARDE JUSQU'AU BOUT POUR LA RÉCOMPENSE",
                                        "BIS ZUM ENDE ANSEHEN FÜR DIE BELOHNUNG",
                                        "ASSISTA ATÉ O FIM PELO PRÊMIO",
                                        "شاهد حتى النهاية للحصول على المكافأة"),
    "REMOVE ADS": ("QUITAR ANUNCIOS", "SANS PUBLICITÉ", "OHNE WERBUNG", "REMOVER ANÚNCIOS",
                   "إزالة الإعلانات"),
    "BACK": ("ATRÁS", "RETOUR", "ZURÜCK", "VOLTAR", "رجوع"),
    "NEXT": ("SIGUIENTE", "SUIVANT", "WEITER", "PRÓXIMO", "التالي"),
    "CLOSE": ("CERRAR", "FERMER", "SCHLIESSEN", "FECHAR", "إغلاق"),
    "OK": ("OK", "OK", "OK", "OK", "حسنا"),
    "EXIT": ("SALIR", "QUITTER", "BEENDEN", "SAIR", "خروج"),
    "YES": ("SÍ", "OUI", "JA", "SIM", "نعم"),
    "NO": ("NO", "NON", "NEIN", "NÃO", "لا"),
    # The level scene.
    "SCORE": ("PUNTOS", "SCORE", "PUNKTE", "PONTOS", "النقاط"),
    "BULLETS": ("BALAS", "BALLES", "KUGELN", "BALAS", "الرصاص"),
    "BONUS": ("BONO", "BONUS", "BONUS", "BÔNUS", "المكافأة"),
    "HEALTH": ("SALUD", "SANTÉ", "LEBEN", "SAÚDE", "الصحة"),
    "WIND": ("VIENTO", "VENT", "WIND", "VENTO", "الرياح"),
    "FIRE": ("DISPARAR", "TIRER", "FEUER", "ATIRAR", "إطلاق"),
    "ZOOM": ("ZOOM", "ZOOM", "ZOOM", "ZOOM", "تكبير"),
    "AMMO": ("MUNICIÓN", "MUNITIONS", "MUNITION", "MUNIÇÃO", "الذخيرة"),
    "START": ("EMPEZAR", "COMMENCER", "START", "COMEÇAR", "ابدأ"),
    "Mission goals": ("Objetivos de la misión", "Objectifs de la mission", "Missionsziele",
                      "Objetivos da missão", "أهداف المهمة"),
    "PAUSED": ("PAUSA", "PAUSE", "PAUSE", "PAUSADO", "إيقاف مؤقت"),
    "RESUME": ("SEGUIR", "REPRENDRE", "WEITER", "CONTINUAR", "متابعة"),
    "RESTART": ("REINICIAR", "RECOMMENCER", "NEUSTART", "REINICIAR", "إعادة"),
    "HOME": ("INICIO", "ACCUEIL", "MENÜ", "INÍCIO", "الرئيسية"),
    "MISSION ACCOMPLISHED": ("MISIÓN CUMPLIDA", "MISSION ACCOMPLIE", "MISSION ERFÜLLT",
                             "MISSÃO CUMPRIDA", "تمت المهمة"),
    "MISSION FAILED": ("MISIÓN FALLIDA", "MISSION ÉCHOUÉE", "MISSION GESCHEITERT",
                       "MISSÃO FALHOU", "فشلت المهمة"),
    "BUY ITEMS": ("COMPRAR OBJETOS", "ACHETER DES OBJETS", "GEGENSTÄNDE KAUFEN", "COMPRAR ITENS",
                  "شراء الأدوات"),
    "REWARD": ("PREMIO", "RÉCOMPENSE", "BELOHNUNG", "PRÊMIO", "الجائزة"),
    "LOADING": ("CARGANDO", "CHARGEMENT", "LADEN", "CARREGANDO", "جار التحميل"),
    "Score to reach": ("Puntos a lograr", "Score à atteindre", "Zielpunktzahl", "Pontos a alcançar",
                       "النقاط المطلوبة"),
    "Bonus to earn": ("Bono a ganar", "Bonus à gagner", "Bonus zu verdienen", "Bônus a ganhar",
                      "المكافأة المطلوبة"),
    "High ring (points or more)": ("Anillo alto (puntos o más)", "Anneau haut (points ou plus)",
                                   "Hoher Ring (Punkte oder mehr)", "Anel alto (pontos ou mais)",
                                   "الحلقة العليا (نقاط أو أكثر)"),
    "High-ring shots to make": ("Tiros al anillo alto", "Tirs dans l'anneau haut",
                                "Treffer im hohen Ring", "Tiros no anel alto",
                                "طلقات الحلقة العليا"),
    "Seconds to keep": ("Segundos a conservar", "Secondes à garder", "Verbleibende Sekunden",
                        "Segundos a manter", "الثواني المتبقية"),
    "High-ring shots": ("Tiros al anillo alto", "Tirs dans l'anneau haut", "Treffer im hohen Ring",
                        "Tiros no anel alto", "طلقات الحلقة العليا"),
    "Time to keep": ("Tiempo a conservar", "Temps à garder", "Verbleibende Zeit", "Tempo a manter",
                     "الوقت المتبقي"),
    "Medic kits": ("Botiquines", "Trousses de soins", "Medikits", "Kits médicos", "حقائب الإسعاف"),
    "Air strikes": ("Ataques aéreos", "Frappes aériennes", "Luftangriffe", "Ataques aéreos",
                    "الضربات الجوية"),
    "Total coins": ("Monedas totales", "Total des pièces", "Münzen gesamt", "Total de moedas",
                    "مجموع العملات"),
    "COINS ADDED": ("MONEDAS AÑADIDAS", "PIÈCES AJOUTÉES", "MÜNZEN ERHALTEN", "MOEDAS ADICIONADAS",
                    "أضيفت العملات"),
    "COINS DOUBLED!": ("¡MONEDAS DOBLES!", "PIÈCES DOUBLÉES !", "MÜNZEN VERDOPPELT!",
                       "MOEDAS DOBRADAS!", "تضاعفت العملات!"),
    "Coins of this win": ("Monedas de esta victoria", "Pièces de cette victoire",
                          "Münzen dieses Siegs", "Moedas desta vitória", "عملات هذا الفوز"),
    # The main menu.
    "Aim sensitivity": ("Sensibilidad de apuntado", "Sensibilité de visée", "Zielempfindlichkeit",
                        "Sensibilidade da mira", "حساسية التصويب"),
    "Music": ("Música", "Musique", "Musik", "Música", "الموسيقى"),
    "Sound": ("Sonido", "Son", "Ton", "Som", "الصوت"),
    "OPEN": ("ABRIR", "OUVRIR", "ÖFFNEN", "ABRIR", "فتح"),
    "QUIT": ("SALIR", "QUITTER", "BEENDEN", "SAIR", "خروج"),
    "SELECT LEVEL": ("ELIGE EL NIVEL", "CHOISIS LE NIVEAU", "LEVEL WÄHLEN", "ESCOLHA O NÍVEL",
                     "اختر المرحلة"),
    "SELECT MISSION": ("ELIGE LA MISIÓN", "CHOISIS LA MISSION", "MISSION WÄHLEN",
                       "ESCOLHA A MISSÃO", "اختر المهمة"),
    "SNIPER MISSIONS": ("MISIONES DE FRANCOTIRADOR", "MISSIONS DE TIREUR D'ÉLITE",
                        "SCHARFSCHÜTZEN-MISSIONEN", "MISSÕES DE FRANCO-ATIRADOR", "مهمات القناص"),
    "Desert Outpost": ("Puesto del desierto", "Avant-poste du désert", "Wüstenposten",
                       "Posto do deserto", "موقع الصحراء"),
    "Harbour Siege": ("Asedio del puerto", "Siège du port", "Hafenbelagerung", "Cerco do porto",
                      "حصار الميناء"),
    "Mountain Pass": ("Paso de montaña", "Col de montagne", "Gebirgspass", "Passo da montanha",
                      "ممر الجبل"),
    # The shops.
    "AIR STRIKE": ("ATAQUE AÉREO", "FRAPPE AÉRIENNE", "LUFTANGRIFF", "ATAQUE AÉREO", "ضربة جوية"),
    "AIR STRIKES": ("ATAQUES AÉREOS", "FRAPPES AÉRIENNES", "LUFTANGRIFFE", "ATAQUES AÉREOS",
                    "الضربات الجوية"),
    "MEDIC KIT": ("BOTIQUÍN", "TROUSSE DE SOINS", "MEDIKIT", "KIT MÉDICO", "حقيبة إسعاف"),
    "MEDIC KITS": ("BOTIQUINES", "TROUSSES DE SOINS", "MEDIKITS", "KITS MÉDICOS",
                   "حقائب الإسعاف"),
    "ARMOUR": ("ARMADURA", "ARMURE", "RÜSTUNG", "ARMADURA", "الدرع"),
    "GET COINS": ("CONSEGUIR MONEDAS", "OBTENIR DES PIÈCES", "MÜNZEN HOLEN", "OBTER MOEDAS",
                  "احصل على العملات"),
    "YOU HAVE": ("TIENES", "TU AS", "DU HAST", "VOCÊ TEM", "لديك"),
    "CLIP SIZE": ("CARGADOR", "CHARGEUR", "MAGAZIN", "PENTE", "سعة المخزن"),
    "STABILITY": ("ESTABILIDAD", "STABILITÉ", "STABILITÄT", "ESTABILIDADE", "الثبات"),
    "OWNED": ("COMPRADO", "ACQUIS", "GEKAUFT", "COMPRADO", "مملوك"),
    "HUNTER RIFLE": ("RIFLE DE CAZA", "FUSIL DE CHASSE", "JAGDGEWEHR", "RIFLE DE CAÇA",
                     "بندقية الصيد"),
    "RANGER RIFLE": ("RIFLE DE GUARDABOSQUES", "FUSIL DE RANGER", "RANGER-GEWEHR",
                     "RIFLE DE PATRULHEIRO", "بندقية الحارس"),
    "MARKSMAN RIFLE": ("RIFLE DE TIRADOR", "FUSIL DE PRÉCISION", "PRÄZISIONSGEWEHR",
                       "RIFLE DE ATIRADOR", "بندقية الرامي"),
    "A medic kit steadies your aim: the drift of the scope stops for a while.": (
        "El botiquín estabiliza tu puntería: la mira deja de moverse un rato.",
        "La trousse de soins stabilise ta visée : la lunette cesse de dériver un moment.",
        "Das Medikit beruhigt dein Zielen: das Zielfernrohr driftet eine Weile nicht.",
        "O kit médico firma a sua mira: a luneta para de oscilar por um tempo.",
        "حقيبة الإسعاف تثبت تصويبك: يتوقف انحراف المنظار لبعض الوقت."),
    "An air strike fires a golden shot at the nearest target for you.": (
        "Un ataque aéreo dispara un tiro dorado al blanco más cercano por ti.",
        "Une frappe aérienne tire une balle dorée sur la cible la plus proche à ta place.",
        "Ein Luftangriff feuert für dich einen goldenen Schuss auf das nächste Ziel.",
        "Um ataque aéreo dispara um tiro dourado no alvo mais próximo por você.",
        "الضربة الجوية تطلق رصاصة ذهبية على أقرب هدف نيابة عنك."),
    "ROCKETS": ("COHETES", "ROQUETTES", "RAKETEN", "FOGUETES", "الصواريخ"),
    "NO ROCKETS": ("SIN COHETES", "PLUS DE ROQUETTES", "KEINE RAKETEN", "SEM FOGUETES",
                   "لا صواريخ"),
    "Rockets for the launcher: those you buy are loaded in every level with a rocket launcher.": (
        "Cohetes para el lanzador: los que compres se cargan en cada nivel con lanzacohetes.",
        "Des roquettes pour le lanceur : celles que tu achètes sont chargées à chaque niveau "
        "avec un lance-roquettes.",
        "Raketen für den Werfer: gekaufte Raketen sind in jedem Level mit Raketenwerfer geladen.",
        "Foguetes para o lançador: os que você comprar vêm carregados em cada nível com "
        "lança-foguetes.",
        "صواريخ للقاذف: ما تشتريه يُحمَّل في كل مرحلة فيها قاذفة صواريخ."),
    "Armour absorbs damage in the next level you start.": (
        "La armadura absorbe daño en el próximo nivel que empieces.",
        "L'armure absorbe les dégâts au prochain niveau que tu lances.",
        "Die Rüstung fängt im nächsten Level, das du startest, Schaden ab.",
        "A armadura absorve dano no próximo nível que você iniciar.",
        "الدرع يمتص الضرر في المرحلة التالية التي تبدأها."),
    # The level scene's banners, popups, help and battle texts.
    "+ TIME": ("+ TIEMPO", "+ TEMPS", "+ ZEIT", "+ TEMPO", "+ وقت"),
    "+ BULLET": ("+ BALA", "+ BALLE", "+ KUGEL", "+ BALA", "+ رصاصة"),
    "Hit 9 or more for bonus time, 10 or more for bullets!": (
        "¡Acierta 9 o más para ganar tiempo y 10 o más para ganar balas!",
        "Touche 9 ou plus pour du temps bonus, 10 ou plus pour des balles !",
        "Triff 9 oder mehr für Bonuszeit, 10 oder mehr für Kugeln!",
        "Acerte 9 ou mais para ganhar tempo, 10 ou mais para ganhar balas!",
        "أصب 9 أو أكثر لوقت إضافي، و10 أو أكثر لرصاص إضافي!"),
    "Esc: pause and resume    Space: fire\nZ or right mouse button: scope\nMouse wheel: zoom    Drag: aim": (
        "Esc: pausa y seguir    Espacio: disparar\nZ o botón derecho del ratón: mira\n"
        "Rueda del ratón: zoom    Arrastrar: apuntar",
        "Échap : pause et reprise    Espace : tirer\nZ ou clic droit : lunette\n"
        "Molette : zoom    Glisser : viser",
        "Esc: Pause und weiter    Leertaste: feuern\nZ oder rechte Maustaste: Zielfernrohr\n"
        "Mausrad: Zoom    Ziehen: zielen",
        "Esc: pausar e continuar    Espaço: atirar\nZ ou botão direito do mouse: luneta\n"
        "Roda do mouse: zoom    Arrastar: mirar",
        "Esc: إيقاف مؤقت ومتابعة    المسافة: إطلاق\nZ أو زر الفأرة الأيمن: المنظار\n"
        "عجلة الفأرة: تكبير    السحب: تصويب"),
    "The score was not reached.\nItems from the store can help.": (
        "No alcanzaste la puntuación.\nLos objetos de la tienda pueden ayudar.",
        "Le score n'a pas été atteint.\nLes objets de la boutique peuvent aider.",
        "Die Punktzahl wurde nicht erreicht.\nGegenstände aus dem Laden können helfen.",
        "A pontuação não foi alcançada.\nOs itens da loja podem ajudar.",
        "لم تصل إلى النقاط المطلوبة.\nأدوات المتجر قد تساعدك."),
    "TAP TO START THE BATTLE": ("TOCA PARA EMPEZAR LA BATALLA", "TOUCHE POUR LANCER LA BATAILLE",
                                "TIPPEN, UM DIE SCHLACHT ZU STARTEN",
                                "TOQUE PARA COMEÇAR A BATALHA", "المس لبدء المعركة"),
    "YOU  vs  OPPONENT": ("TÚ  vs  RIVAL", "TOI  vs  ADVERSAIRE", "DU  vs  GEGNER",
                          "VOCÊ  vs  OPONENTE", "أنت  ضد  الخصم"),
    "You have Missed": ("Has fallado", "Tu as raté", "Daneben", "Você errou", "أخطأت"),
    "BullsEye": ("¡En el blanco!", "En plein dans le mille", "Volltreffer", "Na mosca",
                 "إصابة مباشرة"),
    "points": ("puntos", "points", "Punkte", "pontos", "نقاط"),
    "LAUNCH": ("LANZAR", "LANCER", "ABFEUERN", "LANÇAR", "أطلق"),
    "SWITCH": ("CAMBIAR", "CHANGER", "WECHSELN", "TROCAR", "تبديل"),
    "Tip: a hit worth 10 or more flies as a golden bullet.": (
        "Consejo: un impacto de 10 o más vuela como bala dorada.",
        "Astuce : un tir de 10 ou plus part en balle dorée.",
        "Tipp: Ein Treffer ab 10 fliegt als goldene Kugel.",
        "Dica: um acerto de 10 ou mais voa como bala dourada.",
        "نصيحة: الإصابة بقيمة 10 أو أكثر تطير كرصاصة ذهبية."),
    "Tip: a 9 adds four seconds; a 10 adds a bullet and three seconds.": (
        "Consejo: un 9 suma cuatro segundos; un 10 suma una bala y tres segundos.",
        "Astuce : un 9 ajoute quatre secondes ; un 10 ajoute une balle et trois secondes.",
        "Tipp: Eine 9 gibt vier Sekunden; eine 10 eine Kugel und drei Sekunden.",
        "Dica: um 9 soma quatro segundos; um 10 soma uma bala e três segundos.",
        "نصيحة: الـ9 تضيف أربع ثوان، والـ10 تضيف رصاصة وثلاث ثوان."),
    "Tip: zoom in and drag slowly for a steady aim.": (
        "Consejo: acerca el zoom y arrastra despacio para apuntar firme.",
        "Astuce : zoome et glisse lentement pour une visée stable.",
        "Tipp: Zoome heran und ziehe langsam für ein ruhiges Zielen.",
        "Dica: aproxime o zoom e arraste devagar para uma mira firme.",
        "نصيحة: كبّر واسحب ببطء لتصويب ثابت."),
    # The main menu's loading tips.
    "Tip: four stars on every level open the next mission sooner.": (
        "Consejo: cuatro estrellas en cada nivel abren antes la siguiente misión.",
        "Astuce : quatre étoiles à chaque niveau ouvrent plus tôt la mission suivante.",
        "Tipp: Vier Sterne in jedem Level öffnen die nächste Mission früher.",
        "Dica: quatro estrelas em cada nível abrem a próxima missão mais cedo.",
        "نصيحة: أربع نجوم في كل مرحلة تفتح المهمة التالية أسرع."),
    "Tip: upgrade the clip size to keep shooting longer.": (
        "Consejo: mejora el cargador para disparar más tiempo.",
        "Astuce : améliore le chargeur pour tirer plus longtemps.",
        "Tipp: Verbessere das Magazin, um länger zu schießen.",
        "Dica: melhore o pente para atirar por mais tempo.",
        "نصيحة: طوّر سعة المخزن لتطلق النار مدة أطول."),
    "Tip: an air strike finds the nearest target for you.": (
        "Consejo: un ataque aéreo encuentra por ti el blanco más cercano.",
        "Astuce : une frappe aérienne trouve pour toi la cible la plus proche.",
        "Tipp: Ein Luftangriff findet für dich das nächste Ziel.",
        "Dica: um ataque aéreo encontra o alvo mais próximo para você.",
        "نصيحة: الضربة الجوية تجد لك أقرب هدف."),
    # The boot scene: the consent question and the loading line.
    "YOUR PRIVACY": ("TU PRIVACIDAD", "TA VIE PRIVÉE", "DEINE PRIVATSPHÄRE", "SUA PRIVACIDADE",
                     "خصوصيتك"),
    "We show ads to keep the game free. May our partners use data about how you play to choose ads that suit you?": (
        "Mostramos anuncios para que el juego sea gratis. ¿Pueden nuestros socios usar datos "
        "sobre cómo juegas para elegir anuncios que te interesen?",
        "Nous affichons des publicités pour que le jeu reste gratuit. Nos partenaires "
        "peuvent-ils utiliser des données sur ta façon de jouer pour choisir des publicités "
        "qui te conviennent ?",
        "Wir zeigen Werbung, damit das Spiel kostenlos bleibt. Dürfen unsere Partner Daten "
        "darüber, wie du spielst, nutzen, um passende Werbung auszuwählen?",
        "Mostramos anúncios para manter o jogo grátis. Nossos parceiros podem usar dados sobre "
        "como você joga para escolher anúncios do seu interesse?",
        "نعرض الإعلانات لنبقي اللعبة مجانية. هل يمكن لشركائنا استخدام بيانات عن طريقة لعبك "
        "لاختيار إعلانات تناسبك؟"),
    "ACCEPT": ("ACEPTAR", "ACCEPTER", "AKZEPTIEREN", "ACEITAR", "موافق"),
    "NO, THANKS": ("NO, GRACIAS", "NON, MERCI", "NEIN, DANKE", "NÃO, OBRIGADO", "لا، شكرا"),
    "LOADING...": ("CARGANDO...", "CHARGEMENT...", "LADEN...", "CARREGANDO...",
                   "جار التحميل..."),
    # The coin-pack panel's answer from the store.
    "WAITING FOR THE STORE...": ("ESPERANDO A LA TIENDA...", "EN ATTENTE DE LA BOUTIQUE...",
                                 "WARTE AUF DEN STORE...", "AGUARDANDO A LOJA...",
                                 "بانتظار المتجر..."),
    "PURCHASE FAILED": ("LA COMPRA FALLÓ", "ACHAT ÉCHOUÉ", "KAUF FEHLGESCHLAGEN",
                        "A COMPRA FALHOU", "فشل الشراء"),
    "PURCHASE CANCELLED": ("COMPRA CANCELADA", "ACHAT ANNULÉ", "KAUF ABGEBROCHEN",
                           "COMPRA CANCELADA", "ألغي الشراء"),
    # Promotion, rating and sharing.
    "RATE US": ("VALÓRANOS", "NOTEZ-NOUS", "BEWERTE UNS", "AVALIE-NOS", "قيّمنا"),
    "MORE GAMES": ("MÁS JUEGOS", "PLUS DE JEUX", "MEHR SPIELE", "MAIS JOGOS", "المزيد من الألعاب"),
    "NEW GAMES": ("JUEGOS NUEVOS", "NOUVEAUX JEUX", "NEUE SPIELE", "JOGOS NOVOS", "ألعاب جديدة"),
    "SHARE": ("COMPARTIR", "PARTAGER", "TEILEN", "COMPARTILHAR", "شارك"),
    "SHARE +100": ("COMPARTIR +100", "PARTAGER +100", "TEILEN +100", "COMPARTILHAR +100", "شارك +100"),
    "PRIVACY": ("PRIVACIDAD", "CONFIDENTIALITÉ", "DATENSCHUTZ", "PRIVACIDADE", "الخصوصية"),
    "PRIVACY POLICY": ("POLÍTICA DE PRIVACIDAD", "CONFIDENTIALITÉ", "DATENSCHUTZ",
                       "POLÍTICA DE PRIVACIDADE", "سياسة الخصوصية"),
    "Do you enjoy Quelmoria?": ("¿Te gusta Quelmoria?", "Aimez-vous Quelmoria ?",
                                "Gefällt dir Quelmoria?", "Você gosta de Quelmoria?",
                                "هل تستمتع بـ Quelmoria؟"),
    "Please rate Quelmoria in the store.": ("Valora Quelmoria en la tienda.",
                                            "Notez Quelmoria dans la boutique.",
                                            "Bewerte Quelmoria im Store.",
                                            "Avalie Quelmoria na loja.",
                                            "يرجى تقييم Quelmoria في المتجر."),
    "RATE NOW": ("VALORAR", "NOTER", "BEWERTEN", "AVALIAR", "قيّم الآن"),
    "LATER": ("MÁS TARDE", "PLUS TARD", "SPÄTER", "DEPOIS", "لاحقًا"),
    "Share Quelmoria and get 100 coins.": ("Comparte Quelmoria y gana 100 monedas.",
                                           "Partagez Quelmoria et gagnez 100 pièces.",
                                           "Teile Quelmoria und erhalte 100 Münzen.",
                                           "Compartilhe Quelmoria e ganhe 100 moedas.",
                                           "شارك Quelmoria واحصل على 100 عملة."),
    "100 coins added": ("100 monedas añadidas", "100 pièces ajoutées", "100 Münzen gutgeschrieben",
                        "100 moedas adicionadas", "تمت إضافة 100 عملة"),
    # Battle lobby, battle and tutorial.
    "BATTLE": ("BATALLA", "BATAILLE", "DUELL", "BATALHA", "معركة"),
    "BATTLE OVER": ("FIN DE LA BATALLA", "BATAILLE TERMINÉE", "DUELL VORBEI", "FIM DA BATALHA",
                    "انتهت المعركة"),
    "YOUR NAME": ("TU NOMBRE", "TON NOM", "DEIN NAME", "SEU NOME", "اسمك"),
    "CONTINENT": ("CONTINENTE", "CONTINENT", "KONTINENT", "CONTINENTE", "القارة"),
    # The continents of the identity form (the names after the "." of its flag pictures).
    "Africa": ("África", "Afrique", "Afrika", "África", "أفريقيا"),
    "Asia": ("Asia", "Asie", "Asien", "Ásia", "آسيا"),
    "Europe": ("Europa", "Europe", "Europa", "Europa", "أوروبا"),
    "North America": ("América del Norte", "Amérique du Nord", "Nordamerika",
                      "América do Norte", "أمريكا الشمالية"),
    "Oceania": ("Oceanía", "Océanie", "Ozeanien", "Oceania", "أوقيانوسيا"),
    "South America": ("América del Sur", "Amérique du Sud", "Südamerika", "América do Sul",
                      "أمريكا الجنوبية"),
    # Short enough for one line of the name field.
    "Tap to type a name": ("Escribe tu nombre", "Écris ton nom", "Namen eingeben",
                           "Digite seu nome", "المس لكتابة اسم"),
    "FIND OPPONENT": ("BUSCAR RIVAL", "TROUVER UN ADVERSAIRE", "GEGNER SUCHEN",
                      "ENCONTRAR OPONENTE", "ابحث عن خصم"),
    "One against one: three rounds, one shot a turn.": (
        "Uno contra uno: tres rondas, un disparo por turno.",
        "Un contre un : trois manches, un tir par tour.",
        "Einer gegen einen: drei Runden, ein Schuss pro Zug.",
        "Um contra um: três rodadas, um tiro por vez.",
        "واحد ضد واحد: ثلاث جولات وطلقة واحدة في كل دور."),
    "SEARCHING...": ("BUSCANDO...", "RECHERCHE...", "SUCHE...", "PROCURANDO...", "جار البحث..."),
    "YOU": ("TÚ", "TOI", "DU", "VOCÊ", "أنت"),
    "Player": ("Jugador", "Joueur", "Spieler", "Jogador", "لاعب"),  # the name of a player without one
    "VS": ("VS", "VS", "VS", "VS", "ضد"),
    "CANCEL": ("CANCELAR", "ANNULER", "ABBRECHEN", "CANCELAR", "إلغاء"),
    "NO NETWORK": ("SIN RED", "PAS DE RÉSEAU", "KEIN NETZ", "SEM REDE", "لا توجد شبكة"),
    "The battle needs a network connection. Check your settings and retry.": (
        "La batalla necesita conexión de red. Revisa tus ajustes y reintenta.",
        "La bataille demande une connexion réseau. Vérifie tes réglages et réessaie.",
        "Das Duell braucht eine Netzverbindung. Prüfe deine Einstellungen und versuche es erneut.",
        "A batalha precisa de conexão de rede. Verifique os ajustes e tente de novo.",
        "تحتاج المعركة إلى اتصال بالشبكة. تحقق من الإعدادات وأعد المحاولة."),
    "RETRY": ("REINTENTAR", "RÉESSAYER", "NOCHMAL", "TENTAR DE NOVO", "أعد المحاولة"),
    "ROUND": ("RONDA", "MANCHE", "RUNDE", "RODADA", "الجولة"),
    "YOUR TURN": ("TU TURNO", "À TOI", "DEIN ZUG", "SUA VEZ", "دورك"),
    "YOU WIN": ("GANASTE", "TU GAGNES", "DU GEWINNST", "VOCÊ VENCEU", "لقد فزت"),
    "YOU LOSE": ("PERDISTE", "TU PERDS", "DU VERLIERST", "VOCÊ PERDEU", "لقد خسرت"),
    "DRAW": ("EMPATE", "ÉGALITÉ", "UNENTSCHIEDEN", "EMPATE", "تعادل"),
    "PLAY AGAIN": ("JUGAR DE NUEVO", "REJOUER", "NOCHMAL SPIELEN", "JOGAR DE NOVO", "العب مجددا"),
    "LEAVE": ("SALIR", "QUITTER", "VERLASSEN", "SAIR", "غادر"),
    "Every shot uses a bullet. Hit well to earn more.": (
        "Cada disparo gasta una bala. Acierta bien para ganar más.",
        "Chaque tir coûte une balle. Vise bien pour en gagner.",
        "Jeder Schuss kostet eine Kugel. Triff gut, um mehr zu bekommen.",
        "Cada tiro gasta uma bala. Acerte bem para ganhar mais.",
        "كل طلقة تستهلك رصاصة. أصب جيدا لتربح المزيد."),
    "A 10 gives one more bullet, an 11 gives two.": (
        "Un 10 da una bala más, un 11 da dos.", "Un 10 donne une balle de plus, un 11 deux.",
        "Eine 10 gibt eine Kugel mehr, eine 11 zwei.", "Um 10 dá mais uma bala, um 11 dá duas.",
        "الرقم 10 يمنحك رصاصة إضافية و11 يمنحك اثنتين."),
    "Watch the clock: the level is lost when time runs out.": (
        "Vigila el reloj: pierdes el nivel si se acaba el tiempo.",
        "Surveille l'horloge : le niveau est perdu si le temps s'écoule.",
        "Achte auf die Uhr: Läuft die Zeit ab, ist das Level verloren.",
        "Fique de olho no relógio: o nível é perdido quando o tempo acaba.",
        "راقب الساعة: تخسر المرحلة عندما ينتهي الوقت."),
    "Reach the score shown before bullets or time run out.": (
        "Alcanza la puntuación antes de quedarte sin balas o tiempo.",
        "Atteins le score indiqué avant de manquer de balles ou de temps.",
        "Erreiche die Punktzahl, bevor Kugeln oder Zeit ausgehen.",
        "Alcance a pontuação antes que as balas ou o tempo acabem.",
        "احصل على النتيجة المطلوبة قبل نفاد الرصاص أو الوقت."),
    "AIR STRIKE fires an automatic golden shot at the nearest target.": (
        "ATAQUE AÉREO dispara un tiro dorado automático al blanco más cercano.",
        "FRAPPE AÉRIENNE tire une balle dorée automatique sur la cible la plus proche.",
        "LUFTANGRIFF feuert einen automatischen goldenen Schuss auf das nächste Ziel.",
        "ATAQUE AÉREO dispara um tiro dourado automático no alvo mais próximo.",
        "الضربة الجوية تطلق رصاصة ذهبية تلقائية على أقرب هدف."),
    "The MEDIC kit steadies your aim. Now drag to put the crosshair on a board.": (
        "El BOTIQUÍN estabiliza tu puntería. Ahora arrastra para poner la mira en un blanco.",
        "La TROUSSE DE SOINS stabilise ta visée. Fais glisser pour viser une cible.",
        "Das MEDI-KIT beruhigt dein Zielen. Ziehe jetzt das Fadenkreuz auf eine Scheibe.",
        "O KIT MÉDICO estabiliza a mira. Agora arraste para pôr a mira num alvo.",
        "حقيبة الإسعاف تثبت تصويبك. اسحب الآن لتضع علامة التصويب على لوح."),
    "On target! Your aim is held there for this first shot.": (
        "¡En el blanco! Tu mira se queda ahí para este primer disparo.",
        "Dans la cible ! Ta visée reste là pour ce premier tir.",
        "Im Ziel! Dein Visier bleibt für diesen ersten Schuss dort.",
        "No alvo! Sua mira fica ali para este primeiro tiro.",
        "على الهدف! يبقى تصويبك هناك لهذه الطلقة الأولى."),
    "Press ZOOM to raise the scope; its slider sets the magnification.": (
        "Pulsa ZOOM para subir la mira; su barra fija el aumento.",
        "Appuie sur ZOOM pour lever la lunette ; son curseur règle le grossissement.",
        "Drücke ZOOM für das Zielfernrohr; sein Regler stellt die Vergrößerung ein.",
        "Toque em ZOOM para erguer a luneta; a barra ajusta o aumento.",
        "اضغط تكبير لرفع المنظار؛ شريطه يحدد قوة التكبير."),
    "Press FIRE to shoot.": ("Pulsa DISPARAR para tirar.", "Appuie sur TIRER pour tirer.",
                             "Drücke FEUER zum Schießen.", "Toque em ATIRAR para atirar.",
                             "اضغط إطلاق لتطلق النار."),
}
for n in (1, 2, 3):
    TEXTS["MISSION %d" % n] = ("MISIÓN %d" % n, "MISSION %d" % n, "MISSION %d" % n,
                               "MISSÃO %d" % n, "المهمة %d" % n)
for a, b in ((1, 50), (51, 100), (101, 150)):
    TEXTS["Levels %d to %d" % (a, b)] = (
        "Niveles %d a %d" % (a, b), "Niveaux %d à %d" % (a, b), "Level %d bis %d" % (a, b),
        "Níveis %d a %d" % (a, b), "المراحل من %d إلى %d" % (a, b))
for stars in (0, 190, 390):
    TEXTS["%d ★ needed" % stars] = ("%d ★ necesarias" % stars, "%d ★ requises" % stars,
                                    "%d ★ nötig" % stars, "%d ★ necessárias" % stars,
                                    "%d ★ مطلوبة" % stars)


def main():
    out_dir = os.path.join(os.path.dirname(__file__), "..", "..", "content", "lang")
    os.makedirs(out_dir, exist_ok=True)
    wanted = {f"{number}_{file_name}.xml" for number, _, file_name, _ in LANGUAGES}
    for old in os.listdir(out_dir):
        if old.endswith(".xml") and old not in wanted:
            os.remove(os.path.join(out_dir, old))
    for number, name, file_name, column in LANGUAGES:
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f'<Language ID="{number}" LANG={quoteattr(name)}>']
        for key, translations in TEXTS.items():
            text = key if column is None else translations[column]
            lines.append(f'  <text key={quoteattr(key)}>{escape(text)}</text>')
        lines.append('</Language>')
        path = os.path.join(out_dir, f"{number}_{file_name}.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
