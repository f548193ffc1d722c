/*
 * Turns the fixed table of interface texts below into a lookup by language code and key. Each row
 * of `regels` names a key and gives its texts in columns, and `Taal::codes()` lists the language
 * codes in the same order as those columns, so column i belongs to code i. `Taal::woorden()` reads
 * the two together once, on its first call, into a table from code to a hash from key to text, and
 * hands that same table to every later caller. Nothing here picks between texts or fills in a
 * missing one: the table holds exactly what the rows hold.
 */
#include "basis/taal.h"

#include <iterator>

namespace {

// One row per key: the texts in Dutch, English, German, French and Spanish, in
// that order. Dutch is the home language and the fallback of the others.
struct Regel {
    // The key callers look a text up by; it becomes a QString key in each language's hash. Keys
    // must differ from row to row: QHash::insert replaces the value of a key already present, so
    // of two rows with the same key only the later one's texts survive, in every language, with no
    // error at compile or run time. A suffix such as `.pc` makes a separate key with a row of its
    // own, not a variant of the row before it.
    const char* sleutel;
    // Column i is the text for `Taal::codes()[i]`, so the column order here and the order of that
    // list must agree; swapping two columns in one row swaps those two languages for that key
    // alone. The array size also caps how many languages `woorden()` fills. A row written with
    // fewer than five texts still compiles, the missing entries being null pointers, so every row
    // needs all five. Rows whose texts carry the marker %@ (updateKnop, updateKlaar, updateZelf,
    // geenBrowser) have it once in every column, which a new or changed translation has to keep.
    const char* teksten[5];
};

// clang-format off
constexpr Regel regels[] = {
    {"naam", {
        "Brimvel",
        "Brimvel",
        "Brimvel",
        "Brimvel",
        "Brimvel"}},
    {"aanwijzen", {
        "Aanwijzen",
        "Point",
        "Zeigen",
        "Pointer",
        "Señalar"}},
    {"pen", {
        "Pen",
        "Pen",
        "Stift",
        "Stylo",
        "Lápiz"}},
    {"markeer", {
        "Markeer",
        "Highlight",
        "Markieren",
        "Surligner",
        "Resaltar"}},
    {"gum", {
        "Gum",
        "Eraser",
        "Radierer",
        "Gomme",
        "Borrador"}},
    {"kleur", {
        "Kleur",
        "Colour",
        "Farbe",
        "Couleur",
        "Color"}},
    {"terug", {
        "Terug",
        "Undo",
        "Rückgängig",
        "Annuler",
        "Deshacer"}},
    {"opnieuw", {
        "Opnieuw",
        "Redo",
        "Wiederholen",
        "Rétablir",
        "Rehacer"}},
    {"wis", {
        "Alles weg",
        "Clear all",
        "Alles weg",
        "Tout effacer",
        "Borrar todo"}},
    {"gereedschap", {
        "Gereedschap",
        "Tools",
        "Werkzeuge",
        "Outils",
        "Herramientas"}},
    {"knip", {
        "Knip",
        "Clip",
        "Ausschneiden",
        "Découper",
        "Recortar"}},
    {"knipVrij", {
        "Vrij knippen",
        "Freehand",
        "Freihand",
        "Main levée",
        "A mano alzada"}},
    {"digibord", {
        "Digibord",
        "Board",
        "Tafel",
        "Tableau",
        "Pizarra"}},
    {"verberg", {
        "Verberg",
        "Hide",
        "Ausblenden",
        "Masquer",
        "Ocultar"}},
    {"toon", {
        "Balk tonen",
        "Show toolbar",
        "Leiste einblenden",
        "Afficher la barre",
        "Mostrar la barra"}},
    {"inloggen", {
        "Inloggen",
        "Log in",
        "Anmelden",
        "Se connecter",
        "Iniciar sesión"}},
    {"afsluiten", {
        "Stop Brimvel",
        "Quit Brimvel",
        "Brimvel beenden",
        "Quitter Brimvel",
        "Salir de Brimvel"}},
    {"updateKnop", {
        "Bijwerken naar %@ en herstarten",
        "Update to %@ and restart",
        "Auf %@ aktualisieren und neu starten",
        "Mettre à jour vers %@ et redémarrer",
        "Actualizar a %@ y reiniciar"}},
    {"updateZoek", {
        "Zoek naar updates",
        "Check for updates",
        "Nach Updates suchen",
        "Rechercher des mises à jour",
        "Buscar actualizaciones"}},
    {"updateKlaar", {
        "Versie %@ staat klaar. Hij gaat erin bij afsluiten, of nu via het menu.",
        "Version %@ is ready. It installs when you quit, or now from the menu.",
        "Version %@ ist bereit. Sie wird beim Beenden installiert oder jetzt über das Menü.",
        "La version %@ est prête. Elle s’installe à la fermeture, ou maintenant via le menu.",
        "La versión %@ está lista. Se instala al salir, o ahora desde el menú."}},
    {"updateGeen", {
        "Je hebt de nieuwste versie.",
        "You have the latest version.",
        "Du hast die neueste Version.",
        "Tu as la dernière version.",
        "Tienes la última versión."}},
    {"updateMislukt", {
        "Bijwerken lukte niet. Probeer het later nog eens.",
        "Updating failed. Please try again later.",
        "Das Aktualisieren hat nicht geklappt. Versuch es später noch einmal.",
        "La mise à jour n'a pas marché. Réessaie plus tard.",
        "No se pudo actualizar. Vuelve a intentarlo más tarde."}},
    {"updateBezig", {
        "Brimvel zoekt al naar een nieuwe versie.",
        "Brimvel is already checking for a new version.",
        "Brimvel sucht schon nach einer neuen Version.",
        "Brimvel cherche déjà une nouvelle version.",
        "Brimvel ya está buscando una versión nueva."}},
    {"updateZelf", {
        "Brimvel kan zichzelf niet bijwerken in %@. Vraag de beheerder om de nieuwe versie te installeren.",
        "Brimvel cannot update itself in %@. Ask your administrator to install the new version.",
        "Brimvel kann sich in %@ nicht selbst aktualisieren. Bitte die Verwaltung, die neue Version zu installieren.",
        "Brimvel ne peut pas se mettre à jour dans %@. Demande à l'administrateur d'installer la nouvelle version.",
        "Brimvel no puede actualizarse en %@. Pide al administrador que instale la versión nueva."}},
    {"omcirkeld", {
        "Wat doe je ermee?",
        "What do you want to do with it?",
        "Was möchtest du damit machen?",
        "Qu'en fais-tu ?",
        "¿Qué quieres hacer con esto?"}},
    {"aanwijzing", {
        "Aanwijzing voor de klas",
        "Instruction for the class",
        "Hinweis für die Klasse",
        "Consigne pour la classe",
        "Indicación para la clase"}},
    {"aanwijzingVoorbeeld", {
        "Bijvoorbeeld: wat zie je hier?",
        "For example: what do you see here?",
        "Zum Beispiel: Was siehst du hier?",
        "Par exemple : que vois-tu ici ?",
        "Por ejemplo: ¿qué ves aquí?"}},
    {"klas", {
        "Klas",
        "Class",
        "Klasse",
        "Classe",
        "Clase"}},
    {"alsWisbordje", {
        "Stuur als opgave · wisbordje",
        "Send as a task · whiteboard",
        "Als Aufgabe senden · Whiteboard",
        "Envoyer comme exercice · ardoise",
        "Enviar como tarea · pizarra blanca"}},
    {"alsWisbordjeUitleg", {
        "Elk scherm krijgt dit stuk; zij schrijven erop",
        "Every screen gets this clip; they write on it",
        "Jeder Bildschirm bekommt diesen Ausschnitt; sie schreiben darauf",
        "Chaque écran reçoit cette capture ; ils écrivent dessus",
        "Cada pantalla recibe este recorte; escriben encima"}},
    {"laatZien", {
        "Laat zien op hun scherm",
        "Show on their screens",
        "Auf ihren Bildschirmen zeigen",
        "Montrer sur leurs écrans",
        "Mostrar en sus pantallas"}},
    {"laatZienUitleg", {
        "Alleen kijken, zolang jij deelt",
        "Just to look at, while you share",
        "Nur zum Anschauen, solange du teilst",
        "Juste pour regarder, tant que tu partages",
        "Solo para mirar, mientras compartes"}},
    {"alsVraag", {
        "Stuur als vraag",
        "Send as a question",
        "Als Frage senden",
        "Envoyer comme question",
        "Enviar como pregunta"}},
    {"alsVraagUitleg", {
        "Zij typen hun antwoord; jij ziet wie wat antwoordde",
        "They type their answer; you see who answered what",
        "Sie tippen ihre Antwort; du siehst, wer was geantwortet hat",
        "Ils tapent leur réponse ; tu vois qui a répondu quoi",
        "Escriben su respuesta; tú ves quién respondió qué"}},
    {"vraagTypen", {
        "Antwoord typen",
        "Type an answer",
        "Antwort eintippen",
        "Taper une réponse",
        "Escribir una respuesta"}},
    {"vraagGetal", {
        "Een getal",
        "A number",
        "Eine Zahl",
        "Un nombre",
        "Un número"}},
    {"antwoordOptioneel", {
        "Het goede antwoord (niet verplicht, dan kijkt het bord na)",
        "The right answer (optional; then the board checks it)",
        "Die richtige Antwort (optional; dann prüft die Tafel die Antworten)",
        "La bonne réponse (facultatif ; le tableau corrige alors les réponses)",
        "La respuesta correcta (opcional; así la pizarra corrige las respuestas)"}},
    {"stuurVraag", {
        "Stuur de vraag",
        "Send the question",
        "Frage senden",
        "Envoyer la question",
        "Enviar la pregunta"}},
    {"kopieer", {
        "Kopieer naar het klembord",
        "Copy to clipboard",
        "In die Zwischenablage kopieren",
        "Copier dans le presse-papiers",
        "Copiar al portapapeles"}},
    {"annuleer", {
        "Annuleren",
        "Cancel",
        "Abbrechen",
        "Annuler",
        "Cancelar"}},
    {"sturen", {
        "Bezig met sturen…",
        "Sending…",
        "Wird gesendet…",
        "Envoi en cours…",
        "Enviando…"}},
    {"nietGelukt", {
        "Dat lukte niet. Probeer het nog eens.",
        "That did not work. Please try again.",
        "Das hat nicht geklappt. Versuch es noch einmal.",
        "Ça n'a pas marché. Réessaie.",
        "No ha funcionado. Vuelve a intentarlo."}},
    {"geenAntwoord", {
        "De website gaf geen antwoord.",
        "The website did not answer.",
        "Die Website hat nicht geantwortet.",
        "Le site n'a pas répondu.",
        "El sitio web no ha respondido."}},
    {"probeerOpnieuw", {
        "Probeer opnieuw",
        "Try again",
        "Erneut versuchen",
        "Réessayer",
        "Reintentar"}},
    {"staatOpScherm", {
        "Staat op hun scherm",
        "It is on their screens",
        "Ist auf ihren Bildschirmen",
        "C'est sur leurs écrans",
        "Está en sus pantallas"}},
    {"staatAlsWisbordje", {
        "Staat als wisbordje klaar",
        "Ready as a whiteboard task",
        "Als Whiteboard-Aufgabe bereit",
        "Prêt comme exercice sur ardoise",
        "Lista como tarea de pizarra blanca"}},
    {"staatAlsVraag", {
        "Staat als vraag klaar",
        "The question is ready",
        "Die Frage ist bereit",
        "La question est prête",
        "La pregunta está lista"}},
    {"gekopieerd", {
        "Gekopieerd",
        "Copied",
        "Kopiert",
        "Copié",
        "Copiado"}},
    {"nietIngelogd", {
        "Log eerst in als leerkracht, dan gaat het naar je klas.",
        "Log in as a teacher first, then it goes to your class.",
        "Melde dich zuerst als Lehrkraft an, dann geht es an deine Klasse.",
        "Connecte-toi d'abord comme enseignant, puis ça part vers ta classe.",
        "Inicia sesión primero como docente y así llegará a tu clase."}},
    {"geenKlas", {
        "Je hebt nog geen klas. Maak er een op de site.",
        "You do not have a class yet. Create one on the site.",
        "Du hast noch keine Klasse. Leg eine auf der Website an.",
        "Tu n'as pas encore de classe. Crée-en une sur le site.",
        "Todavía no tienes ninguna clase. Crea una en el sitio web."}},
    {"laden", {
        "Even kijken welke klassen je hebt…",
        "Checking your classes…",
        "Mal sehen, welche Klassen du hast…",
        "Voyons quelles classes tu as…",
        "Veamos qué clases tienes…"}},
    {"loginKop", {
        "Inloggen met je telefoon",
        "Log in with your phone",
        "Mit deinem Handy anmelden",
        "Se connecter avec ton téléphone",
        "Iniciar sesión con tu móvil"}},
    {"loginUitleg", {
        "Scan de code met je telefoon en zeg ja. Dan ben je hier ingelogd.",
        "Scan the code with your phone and say yes. Then you are logged in here.",
        "Scanne den Code mit deinem Handy und sag Ja. Dann bist du hier angemeldet.",
        "Scanne le code avec ton téléphone et dis oui. Tu es alors connecté ici.",
        "Escanea el código con tu móvil y di que sí. Así iniciarás sesión aquí."}},
    {"loginHier", {
        "Liever op deze Mac inloggen",
        "Log in on this Mac instead",
        "Lieber auf diesem Mac anmelden",
        "Plutôt se connecter sur ce Mac",
        "Mejor iniciar sesión en este Mac"}},
    // The same on any other computer than a Mac (Taal::tekst chooses).
    {"loginHier.pc", {
        "Liever op deze computer inloggen",
        "Log in on this computer instead",
        "Lieber auf diesem Computer anmelden",
        "Plutôt se connecter sur cet ordinateur",
        "Mejor iniciar sesión en este ordenador"}},
    {"ingelogd", {
        "Je bent ingelogd",
        "You are logged in",
        "Du bist angemeldet",
        "Tu es connecté",
        "Has iniciado sesión"}},
    {"uitgelogd", {
        "Je bent niet meer ingelogd. Log opnieuw in om te versturen.",
        "You are no longer logged in. Log in again to send.",
        "Du bist nicht mehr angemeldet. Melde dich erneut an, um zu senden.",
        "Tu n'es plus connecté. Reconnecte-toi pour envoyer.",
        "Ya no has iniciado sesión. Vuelve a iniciar sesión para enviar."}},
    {"knipUitleg", {
        "Trek een kader om wat je wilt knippen. Esc om te stoppen.",
        "Drag a box around what you want to clip. Esc to stop.",
        "Zieh einen Rahmen um das, was du ausschneiden willst. Esc zum Beenden.",
        "Trace un cadre autour de ce que tu veux découper. Échap pour arrêter.",
        "Arrastra un recuadro alrededor de lo que quieres recortar. Esc para salir."}},
    {"lassoUitleg", {
        "Trek een lijn om wat je wilt knippen. Esc om te stoppen.",
        "Draw a line around what you want to clip. Esc to stop.",
        "Zieh eine Linie um das, was du ausschneiden willst. Esc zum Beenden.",
        "Trace une ligne autour de ce que tu veux découper. Échap pour arrêter.",
        "Dibuja una línea alrededor de lo que quieres recortar. Esc para salir."}},
    {"sneltoets", {
        "⌃⌥B zet de balk weg en terug",
        "⌃⌥B hides and shows the toolbar",
        "⌃⌥B blendet die Leiste aus und ein",
        "⌃⌥B masque et affiche la barre",
        "⌃⌥B oculta y muestra la barra"}},
    {"sneltoetsBezet", {
        "Deze sneltoetsen zijn bezet door een ander programma. Geef hun opdracht een eigen toets in de toetsinstellingen van je bureaublad:",
        "These hot keys are taken by another program. Give their command a key of your own in your desktop's keyboard settings:",
        "Diese Tastenkürzel belegt ein anderes Programm. Leg für ihren Befehl eine eigene Taste in den Tastatureinstellungen deiner Arbeitsumgebung an:",
        "Ces raccourcis sont pris par un autre programme. Donne à leur commande une touche à toi dans les réglages du clavier de ton bureau :",
        "Otro programa usa estos atajos. Asigna a su orden una tecla propia en los ajustes de teclado de tu escritorio:"}},
    // The Control key's label on a PC keyboard, for hot keys written out (Ctrl+Alt+B).
    {"ctrlToets", {
        "Ctrl",
        "Ctrl",
        "Strg",
        "Ctrl",
        "Ctrl"}},
    {"alleenWayland", {
        "Brimvel heeft voorlopig X11 of XWayland nodig, en deze Wayland-sessie heeft geen X-scherm (DISPLAY is leeg).",
        "Brimvel needs X11 or XWayland for now, and this Wayland session has no X display (DISPLAY is empty).",
        "Brimvel braucht vorerst X11 oder XWayland, und diese Wayland-Sitzung hat keine X-Anzeige (DISPLAY ist leer).",
        "Brimvel a besoin de X11 ou de XWayland pour le moment, et cette session Wayland n'a pas d'affichage X (DISPLAY est vide).",
        "Brimvel necesita X11 o XWayland por ahora, y esta sesión de Wayland no tiene pantalla X (DISPLAY está vacío)."}},
    {"geenScherm", {
        "Brimvel heeft een X11-scherm nodig, en DISPLAY is leeg.",
        "Brimvel needs an X11 display, and DISPLAY is empty.",
        "Brimvel braucht eine X11-Anzeige, und DISPLAY ist leer.",
        "Brimvel a besoin d'un affichage X11, et DISPLAY est vide.",
        "Brimvel necesita una pantalla X11, y DISPLAY está vacío."}},
    {"schermopname", {
        "Knippen lukt hier niet: deze sessie laat Brimvel het scherm niet lezen. Log in met een X11-sessie (op het inlogscherm bijvoorbeeld „Ubuntu op Xorg”) of sta schermopname voor Brimvel toe in de instellingen van je bureaublad. Daarna de app opnieuw starten.",
        "Clipping does not work here: this session does not let Brimvel read the screen. Log in with an X11 session (on the login screen, for example “Ubuntu on Xorg”) or allow screen recording for Brimvel in your desktop's settings. Then restart the app.",
        "Ausschneiden geht hier nicht: Diese Sitzung lässt Brimvel den Bildschirm nicht lesen. Melde dich mit einer X11-Sitzung an (auf dem Anmeldebildschirm zum Beispiel „Ubuntu auf Xorg“) oder erlaube Brimvel die Bildschirmaufnahme in den Einstellungen deiner Arbeitsumgebung. Danach die App neu starten.",
        "Impossible de découper ici : cette session ne laisse pas Brimvel lire l'écran. Connecte-toi avec une session X11 (sur l'écran de connexion, par exemple « Ubuntu sur Xorg ») ou autorise l'enregistrement de l'écran pour Brimvel dans les réglages de ton bureau. Ensuite, redémarre l'app.",
        "Aquí no se puede recortar: esta sesión no deja que Brimvel lea la pantalla. Entra con una sesión X11 (en la pantalla de inicio, por ejemplo «Ubuntu en Xorg») o permite la grabación de pantalla para Brimvel en los ajustes de tu escritorio. Después, reinicia la app."}},
    {"openInstellingen", {
        "Lees hoe het moet",
        "Show me how",
        "Anleitung öffnen",
        "Voir comment faire",
        "Ver cómo hacerlo"}},
    {"menu", {
        "Menu",
        "Menu",
        "Menü",
        "Menu",
        "Menú"}},
    {"geenBrowser", {
        "Er is geen standaardbrowser ingesteld, dus het digibord gaat niet open. Het adres: %@",
        "No default web browser is set, so the board does not open. Its address: %@",
        "Es ist kein Standardbrowser eingestellt, deshalb öffnet sich die Tafel nicht. Ihre Adresse: %@",
        "Aucun navigateur par défaut n'est réglé, le tableau ne s'ouvre donc pas. Son adresse : %@",
        "No hay ningún navegador predeterminado, así que la pizarra no se abre. Su dirección: %@"}},
    // What the desktop's menus and software centres show of Brimvel.
    {"soortNaam", {
        "Tekenen op het scherm voor leraren",
        "Screen Annotation for Teachers",
        "Bildschirmnotizen für Lehrkräfte",
        "Annotation d'écran pour enseignants",
        "Anotación de pantalla para docentes"}},
    {"samenvatting", {
        "Teken over elk programma en stuur knipsels van het scherm naar je klas",
        "Draw over any application and send clips of the screen to your class",
        "Über jedem Programm zeichnen und Bildschirmausschnitte an die Klasse senden",
        "Dessiner par-dessus toute application et envoyer des captures à la classe",
        "Dibuja sobre cualquier aplicación y envía recortes de la pantalla a tu clase"}},
    {"trefwoorden", {
        "tekenen, pen, markeerstift, digibord, leraar, klas, knippen",
        "annotate, draw, pen, highlighter, whiteboard, teacher, classroom, screenshot",
        "zeichnen, Stift, Textmarker, Tafel, Lehrer, Klasse",
        "dessiner, stylo, surligneur, tableau, enseignant, classe",
        "dibujar, lápiz, resaltador, pizarra, docente, clase"}},
    {"omschrijving", {
        "Brimvel is een klein programma voor leraren die in de klas vanaf een computer presenteren. Het legt een doorzichtige laag over elk scherm en toont een zwevende balk, zodat je kunt aanwijzen, tekenen, markeren en gummen over elk programma, elke presentatie of browser.",
        "Brimvel is a small utility for teachers who present from a computer in a classroom. It lays a transparent layer over every screen and shows a floating toolbar, so you can point, draw, highlight and erase on top of any application, slideshow or browser.",
        "Brimvel ist ein kleines Werkzeug für Lehrkräfte, die im Klassenzimmer von einem Computer aus präsentieren. Es legt eine durchsichtige Ebene über jeden Bildschirm und zeigt eine schwebende Leiste, damit du über jedem Programm, jeder Präsentation und jedem Browser zeigen, zeichnen, markieren und radieren kannst.",
        "Brimvel est un petit utilitaire pour les enseignants qui présentent depuis un ordinateur en classe. Il pose un calque transparent sur chaque écran et affiche une barre flottante, pour pointer, dessiner, surligner et gommer par-dessus n'importe quelle application, présentation ou navigateur.",
        "Brimvel es una pequeña utilidad para docentes que presentan desde un ordenador en el aula. Pone una capa transparente sobre cada pantalla y muestra una barra flotante para señalar, dibujar, resaltar y borrar sobre cualquier aplicación, presentación o navegador."}},
    {"metMac", {
        "Openen bij inloggen",
        "Open at login",
        "Beim Anmelden öffnen",
        "Ouvrir à l'ouverture de session",
        "Abrir al iniciar sesión"}},
};
// clang-format on

} // namespace

// The language codes in column order: "nl" names column 0, "en" column 1, and so on up to "es" for
// column 4. As a function-local static the list is built on the first call and kept until the
// program ends, so the returned reference never dangles and callers may hold on to it. It is also
// ready when `woorden()` asks for it from inside its own one-time initialisation, whatever order
// other files' statics are built in.
const QStringList& Taal::codes() {
    // Adding a code here without a matching column in `regels` adds no language: the loop in
    // `woorden()` stops at the column count.
    static const QStringList lijst{"nl", "en", "de", "fr", "es"};
    return lijst;
}

// Returns the table of every language in `codes()` that has a column, each mapping every key of
// `regels` to its text in that language. The first call builds it; all calls, that one included,
// return a reference to the same constant object, which lives until the program ends. Since each
// language receives each row, every language's hash holds the same set of keys, one per distinct
// key in the table.
const Taal::Tabel& Taal::woorden() {
    // An immediately invoked lambda lets a const static be filled by a loop. C++ runs the
    // initialisation of a block-scope static once, and other threads calling at the same moment
    // wait until it is done, so the table is never seen half built. If building threw, the static
    // would stay uninitialised and the next call would try again.
    static const Tabel tabel = [] {
        // Starts empty; a language appears in it only when the loop below reaches its code.
        Tabel t;
        // Held by reference: it is the static from `codes()`, which outlives this lambda.
        const QStringList& c = codes();
        // Runs over the codes up to the smaller of their count and the column count, here 5 and 5,
        // so i takes 0 to 4. With a sixth code and no sixth column the loop ends at 4 instead of
        // reading past `teksten`. `regels[0]` serves only for its array type, which every row
        // shares; the table always has a first row, since C++ allows no array of length zero.
        for (qsizetype i = 0; i < c.size() && i < qsizetype(std::size(regels[0].teksten)); ++i) {
            // operator[] inserts an empty hash for the code and returns a reference to the stored
            // one, so the inserts below fill the table in place rather than a copy. A code
            // repeated in `codes()` would reuse the same hash, and its later column would
            // overwrite the earlier one key by key.
            QHash<QString, QString>& taal = t[c[i]];
            // Each row, in table order, adds its key once per language. For example, with i = 2
            // the code is "de", and the row "gum" adds "Radierer", so the table's entry for "de"
            // maps "gum" to "Radierer". Both strings are decoded as UTF-8, which keeps characters
            // such as é, ü, the ellipsis and ⌃⌥ in the texts intact.
            for (const Regel& r : regels)
                taal.insert(QString::fromUtf8(r.sleutel), QString::fromUtf8(r.teksten[i]));
        }
        // Handed back by value into the static; the local is moved or elided, not copied.
        return t;
    }();
    // Every call returns this one object; being const, it is only ever read.
    return tabel;
}
