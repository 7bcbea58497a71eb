#!/usr/bin/env python3
"""Writes content/lang/<n>_<name>.xml, one language file per language, from the table below.

Keys are the base-language texts exactly as the scenes and scripts write them; every text
widget with the localising script and every text a script translates needs a row here.
Language 5 must stay Arabic (its texts are shaped before display). Run after editing:
    python3 tools/lang/make_languages.py
"""
import os
from xml.sax.saxutils import escape, quoteattr

LANGUAGES = [(0, "English", "english"), (1, "Español", "spanish"), (2, "Français", "french"),
             (3, "Deutsch", "german"), (4, "Português", "portuguese"), (5, "العربية", "arabic")]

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
    for number, name, file_name in LANGUAGES:
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f'<Language ID="{number}" LANG={quoteattr(name)}>']
        for key, translations in TEXTS.items():
            text = key if number == 0 else translations[number - 1]
            lines.append(f'  <text key={quoteattr(key)}>{escape(text)}</text>')
        lines.append('</Language>')
        path = os.path.join(out_dir, f"{number}_{file_name}.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
