<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BackgroundTask</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen…</translation>
    </message>
</context>
<context>
    <name>ButtonLookDlg</name>
    <message>
        <source>Button Look</source>
        <translation>Aussehen der Schaltfläche</translation>
    </message>
    <message>
        <source>&amp;Fill colour...</source>
        <translation>&amp;Füllfarbe…</translation>
    </message>
    <message>
        <source>B&amp;order colour...</source>
        <translation>&amp;Randfarbe…</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Shadow</source>
        <translation>&amp;Schatten</translation>
    </message>
    <message>
        <source>Border &amp;width:</source>
        <translation>Rand&amp;breite:</translation>
    </message>
    <message>
        <source>&amp;Corner radius:</source>
        <translation>&amp;Eckenradius:</translation>
    </message>
    <message>
        <source>Fill Colour</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Border Colour</source>
        <translation>Randfarbe</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Quillory</source>
        <translation>Über Quillory</translation>
    </message>
    <message>
        <source>Quillory Version 1.0</source>
        <translation>Quillory Version 1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CCompleteDlg</name>
    <message>
        <source>Following files have been saved:</source>
        <translation>Folgende Dateien wurden gespeichert:</translation>
    </message>
    <message>
        <source>Following files have been uploaded:</source>
        <translation>Folgende Dateien wurden hochgeladen:</translation>
    </message>
    <message>
        <source>Files replaced</source>
        <translation>Dateien ersetzt</translation>
    </message>
    <message>
        <source>Now, please copy the following line between &lt;BODY&gt; and &lt;/BODY&gt; tags in web page you want pop-up to appear.</source>
        <translation>Kopieren Sie nun die folgende Zeile zwischen die Tags &lt;BODY&gt; und &lt;/BODY&gt; der Webseite, auf der das Popup erscheinen soll.</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>the script</source>
        <translation>das Skript</translation>
    </message>
    <message>
        <source>the popup&apos;s picture</source>
        <translation>das Bild des Popups</translation>
    </message>
    <message>
        <source>the picture for high-density screens</source>
        <translation>das Bild für hochauflösende Bildschirme</translation>
    </message>
    <message>
        <source>the picture as WebP</source>
        <translation>das Bild als WebP</translation>
    </message>
    <message>
        <source>the WebP picture for high-density screens</source>
        <translation>das WebP-Bild für hochauflösende Bildschirme</translation>
    </message>
    <message>
        <source>the transparent picture for the link areas</source>
        <translation>das transparente Bild für die Linkbereiche</translation>
    </message>
    <message>
        <source>The script keeps its .dat name, so the line already on your site&apos;s pages stays valid. A server that forbids browsers to guess file types keeps a .dat script from running: to publish it as .js, tick &quot;Publish as .js&quot; on the options page, or use Save as New Popup, and put the new line on every page.</source>
        <translation>Das Skript behält seinen .dat-Namen, daher bleibt die Zeile auf den Seiten Ihrer Website gültig. Ein Server, der Browsern das Erraten von Dateitypen verbietet, verhindert, dass ein .dat-Skript läuft: Um es als .js zu veröffentlichen, setzen Sie auf der Optionsseite das Häkchen bei „Als .js veröffentlichen“ oder verwenden Sie „Als neues Popup speichern“, und setzen Sie die neue Zeile in jede Seite ein.</translation>
    </message>
    <message>
        <source>The script is now published as .js: replace the line on every page that shows this popup with the one below.</source>
        <translation>Das Skript wird jetzt als .js veröffentlicht: Ersetzen Sie die Zeile auf jeder Seite, die dieses Popup zeigt, durch die untenstehende.</translation>
    </message>
    <message>
        <source>The server did not tell the stored sizes, so the sizes could not be checked: %1.</source>
        <translation>Der Server hat die gespeicherten Größen nicht mitgeteilt, daher konnten die Größen nicht geprüft werden: %1.</translation>
    </message>
    <message>
        <source>The popup opens when a visitor clicks an element of the page that carries %1, or a link to #%2, such as:
&lt;button %1&gt;Show the offer&lt;/button&gt;</source>
        <translation>Das Popup öffnet sich, wenn ein Besucher auf ein Element der Seite mit %1 oder auf einen Link nach #%2 klickt, zum Beispiel:
&lt;button %1&gt;Angebot zeigen&lt;/button&gt;</translation>
    </message>
    <message>
        <source>the popup&apos;s script, which the script loads</source>
        <translation>das Skript des Popups, das das Skript nachlädt</translation>
    </message>
</context>
<context>
    <name>CConnectDlg</name>
    <message>
        <source>The password was not saved: the keyring did not answer in time.</source>
        <translation>Das Passwort wurde nicht gespeichert: Der Schlüsselbund hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The password was not saved: no keyring is available.</source>
        <translation>Das Passwort wurde nicht gespeichert: Es ist kein Schlüsselbund verfügbar.</translation>
    </message>
    <message>
        <source>The saved password was not found in the keyring.</source>
        <translation>Das gespeicherte Passwort wurde im Schlüsselbund nicht gefunden.</translation>
    </message>
    <message>
        <source>The saved password could not be read: the keyring did not answer in time.</source>
        <translation>Das gespeicherte Passwort konnte nicht gelesen werden: Der Schlüsselbund hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The saved password could not be read: no keyring is available.</source>
        <translation>Das gespeicherte Passwort konnte nicht gelesen werden: Es ist kein Schlüsselbund verfügbar.</translation>
    </message>
    <message>
        <source>FTP &amp;server name:</source>
        <translation>FTP-&amp;Servername:</translation>
    </message>
    <message>
        <source>Also accepted: ftps://host, sftp://host, host:port, user@host and host/folder.</source>
        <translation>Ebenfalls möglich: ftps://host, sftp://host, host:port, benutzer@host und host/ordner.</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Save &amp;credentials</source>
        <translation>Zugangsdaten spei&amp;chern</translation>
    </message>
</context>
<context>
    <name>CDesignWnd</name>
    <message>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Cut %1</source>
        <translation>%1 ausschneiden</translation>
    </message>
    <message>
        <source>Paste %1</source>
        <translation>%1 einfügen</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation>%1 duplizieren</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 verschieben</translation>
    </message>
    <message>
        <source>Resize %1</source>
        <translation>Größe von %1 ändern</translation>
    </message>
    <message>
        <source>Create %1</source>
        <translation>%1 anlegen</translation>
    </message>
    <message>
        <source>Nothing was pasted: the objects on the clipboard are damaged or more than %1.</source>
        <translation>Nichts wurde eingefügt: Die Objekte in der Zwischenablage sind beschädigt oder mehr als %1.</translation>
    </message>
    <message>
        <source>Nothing was pasted: a design holds at most %1 objects.</source>
        <translation>Nichts wurde eingefügt: Ein Entwurf fasst höchstens %1 Objekte.</translation>
    </message>
    <message>
        <source>Paste %1 objects</source>
        <translation>%1 Objekte einfügen</translation>
    </message>
    <message>
        <source>Move a point of %1</source>
        <translation>Einen Punkt von %1 verschieben</translation>
    </message>
    <message>
        <source>A polygon needs at least three points.</source>
        <translation>Ein Vieleck braucht mindestens drei Punkte.</translation>
    </message>
    <message>
        <source>Look of %1</source>
        <translation>Aussehen von %1</translation>
    </message>
</context>
<context>
    <name>CDesignerApp</name>
    <message>
        <source>Error while opening .dat file</source>
        <translation>Fehler beim Öffnen der .dat-Datei</translation>
    </message>
</context>
<context>
    <name>CFtpDlg</name>
    <message>
        <source>(listing failed: %1)</source>
        <translation>(Auflistung fehlgeschlagen: %1)</translation>
    </message>
    <message>
        <source>(listing cut)</source>
        <translation>(Auflistung gekürzt)</translation>
    </message>
    <message>
        <source>Select &amp;directory:</source>
        <translation>&amp;Ordner auswählen:</translation>
    </message>
    <message>
        <source>Upload status:</source>
        <translation>Status des Hochladens:</translation>
    </message>
    <message>
        <source>This computer has not connected to %1 before.</source>
        <translation>Dieser Computer war noch nie mit %1 verbunden.</translation>
    </message>
    <message>
        <source>Its %1 host key has the fingerprint
%2

Trust it only if it is the one your provider gives. A trusted key is remembered in ~/.ssh/known_hosts.</source>
        <translation>Sein %1-Hostschlüssel hat den Fingerabdruck
%2

Vertrauen Sie ihm nur, wenn es der ist, den Ihr Anbieter angibt. Ein vertrauenswürdiger Schlüssel wird in ~/.ssh/known_hosts gespeichert.</translation>
    </message>
    <message>
        <source>&amp;Trust</source>
        <translation>&amp;Vertrauen</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>Ftp connection error:
%1</source>
        <translation>FTP-Verbindungsfehler:
%1</translation>
    </message>
    <message>
        <source>Failed connect to server</source>
        <translation>Verbindung zum Server fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error while file uploading.</source>
        <translation>Fehler beim Hochladen der Dateien.</translation>
    </message>
    <message>
        <source>Loading contents...</source>
        <translation>Inhalt wird geladen…</translation>
    </message>
</context>
<context>
    <name>CImagesPreview</name>
    <message>
        <source>Scroll left</source>
        <translation>Nach links blättern</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>Nach rechts blättern</translation>
    </message>
</context>
<context>
    <name>CKindTab</name>
    <message>
        <source>Centred window</source>
        <translation>Zentriertes Fenster</translation>
    </message>
    <message>
        <source>Slide-in</source>
        <translation>Einblendung in der Ecke</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Leiste</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Slide-in corner:</source>
        <translation>Ecke der Einblendung:</translation>
    </message>
    <message>
        <source>Bar edge:</source>
        <translation>Rand der Leiste:</translation>
    </message>
    <message>
        <source>The alignment and offsets on the first page are not used.</source>
        <translation>Ausrichtung und Abstände der ersten Seite gelten hier nicht.</translation>
    </message>
    <message>
        <source>Slides in at a corner; the page stays usable.</source>
        <translation>Gleitet an einer Ecke herein; die Seite bleibt bedienbar.</translation>
    </message>
    <message>
        <source>Runs along the top or bottom edge; the page stays usable.</source>
        <translation>Liegt am oberen oder unteren Rand; die Seite bleibt bedienbar.</translation>
    </message>
    <message>
        <source>Covers the whole page, with the popup in its middle.</source>
        <translation>Bedeckt die ganze Seite, mit dem Popup in der Mitte.</translation>
    </message>
    <message>
        <source>A window placed as the first page says; it can dim the page behind it.</source>
        <translation>Ein Fenster, platziert wie auf der ersten Seite eingestellt; es kann die Seite dahinter abdunkeln.</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>New from Picture</source>
        <translation>Neu aus Bild</translation>
    </message>
    <message>
        <source>Open Design</source>
        <translation>Entwurf öffnen</translation>
    </message>
    <message>
        <source>Quillory designs (*.quillory)</source>
        <translation>Quillory-Entwürfe (*.quillory)</translation>
    </message>
    <message>
        <source>Save Design</source>
        <translation>Entwurf speichern</translation>
    </message>
    <message>
        <source>Save changes to this design?</source>
        <translation>Änderungen an diesem Entwurf speichern?</translation>
    </message>
    <message>
        <source>Bold %1</source>
        <translation>Fettschrift für %1</translation>
    </message>
    <message>
        <source>Italic %1</source>
        <translation>Kursivschrift für %1</translation>
    </message>
    <message>
        <source>Underline %1</source>
        <translation>Unterstreichung für %1</translation>
    </message>
    <message>
        <source>Strikeout %1</source>
        <translation>Durchstreichung für %1</translation>
    </message>
    <message>
        <source>Colour of %1</source>
        <translation>Farbe von %1</translation>
    </message>
    <message>
        <source>&amp;Draw</source>
        <translation>&amp;Zeichnen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Quillory &amp;Help</source>
        <translation>Quillory-&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber Quillory…</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New from Picture...</source>
        <translation>&amp;Neu aus Bild…</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Save as New &amp;Popup...</source>
        <translation>Als neues &amp;Popup speichern…</translation>
    </message>
    <message>
        <source>Pre&amp;view...</source>
        <translation>&amp;Vorschau…</translation>
    </message>
    <message>
        <source>Pu&amp;blish...</source>
        <translation>V&amp;eröffentlichen…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Font of %1</source>
        <translation>Schriftart von %1</translation>
    </message>
    <message>
        <source>Size of %1</source>
        <translation>Schriftgröße von %1</translation>
    </message>
    <message>
        <source>Preparing the preview...</source>
        <translation>Die Vorschau wird vorbereitet…</translation>
    </message>
    <message>
        <source>The picture could not be opened:
%1
%2</source>
        <translation>Das Bild konnte nicht geöffnet werden:
%1
%2</translation>
    </message>
    <message>
        <source>The design could not be opened:
%1
%2</source>
        <translation>Der Entwurf konnte nicht geöffnet werden:
%1
%2</translation>
    </message>
    <message>
        <source>The design could not be saved:
%1
%2</source>
        <translation>Der Entwurf konnte nicht gespeichert werden:
%1
%2</translation>
    </message>
    <message>
        <source>The design could not be opened:
%1
The file no longer exists; it was removed from the recent designs.</source>
        <translation>Der Entwurf konnte nicht geöffnet werden:
%1
Die Datei existiert nicht mehr; sie wurde aus den zuletzt geöffneten Entwürfen entfernt.</translation>
    </message>
    <message>
        <source>No recent designs</source>
        <translation>Keine zuletzt geöffneten Entwürfe</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Arrow</source>
        <translation>&amp;Pfeil</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>&amp;Rechteck</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>Add Pictures</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message>
        <source>Only JPEG, PNG, BMP and GIF pictures can be added.</source>
        <translation>Nur JPEG-, PNG-, BMP- und GIF-Bilder können hinzugefügt werden.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The picture could not be added:
%1
%2</source>
        <translation>Das Bild konnte nicht hinzugefügt werden:
%1
%2</translation>
    </message>
    <message>
        <source>Add P&amp;ictures...</source>
        <translation>Bilder &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>Copy pictures into your own picture folder, for the gallery</source>
        <translation>Bilder für die Galerie in Ihren eigenen Bilderordner kopieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>An &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>Zoom: %1 %</source>
        <translation>Zoom: %1 %</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Design objects</source>
        <translation>Objekte des Entwurfs</translation>
    </message>
    <message>
        <source>Exports or uploads the popup&apos;s files</source>
        <translation>Exportiert die Dateien des Popups oder lädt sie hoch</translation>
    </message>
    <message>
        <source>Shows the popup in the web browser</source>
        <translation>Zeigt das Popup im Webbrowser</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>%1[*] (read-only)</source>
        <translation>%1[*] (schreibgeschützt)</translation>
    </message>
    <message>
        <source>%1 is open in another Quillory (%2).
Open it read-only? You can save your changes under another name.</source>
        <translation>%1 ist in einem anderen Quillory geöffnet (%2).
Schreibgeschützt öffnen? Sie können Ihre Änderungen unter einem anderen Namen speichern.</translation>
    </message>
    <message>
        <source>The design could not be saved:
%1
It is open in another Quillory (%2).</source>
        <translation>Der Entwurf konnte nicht gespeichert werden:
%1
Er ist in einem anderen Quillory geöffnet (%2).</translation>
    </message>
    <message>
        <source>&amp;Circle</source>
        <translation>&amp;Kreis</translation>
    </message>
    <message>
        <source>&amp;Polygon</source>
        <translation>&amp;Vieleck</translation>
    </message>
    <message>
        <source>Insert Picture</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>&amp;Edit in Place</source>
        <translation>Direkt &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Lin&amp;k...</source>
        <translation>&amp;Verknüpfung…</translation>
    </message>
    <message>
        <source>L&amp;ook...</source>
        <translation>A&amp;ussehen…</translation>
    </message>
    <message>
        <source>The picture could not be placed:
%1
%2</source>
        <translation>Das Bild konnte nicht eingefügt werden:
%1
%2</translation>
    </message>
    <message>
        <source>&amp;Button</source>
        <translation>&amp;Schaltfläche</translation>
    </message>
    <message>
        <source>S&amp;hape</source>
        <translation>&amp;Form</translation>
    </message>
    <message>
        <source>P&amp;icture...</source>
        <translation>&amp;Bild…</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Te&amp;xt</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>&amp;Linksbündig</translation>
    </message>
    <message>
        <source>Align &amp;Centre</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>&amp;Rechtsbündig</translation>
    </message>
    <message>
        <source>Alignment of %1</source>
        <translation>Ausrichtung von %1</translation>
    </message>
    <message>
        <source>Place the lines of the selected text</source>
        <translation>Die Zeilen des gewählten Textes ausrichten</translation>
    </message>
    <message>
        <source>Line &amp;Spacing</source>
        <translation>Zeilen&amp;abstand</translation>
    </message>
    <message>
        <source>Line spacing of %1</source>
        <translation>Zeilenabstand von %1</translation>
    </message>
    <message>
        <source>Space the lines of the selected text by this many lines</source>
        <translation>Die Zeilen des gewählten Textes um so viele Zeilen auseinandersetzen</translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation>&amp;Umriss</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Outline of %1</source>
        <translation>Umriss von %1</translation>
    </message>
    <message>
        <source>Draw a line of this width around the letters</source>
        <translation>Eine Linie dieser Breite um die Buchstaben ziehen</translation>
    </message>
    <message>
        <source>Ou&amp;tline Colour...</source>
        <translation>Umriss&amp;farbe…</translation>
    </message>
    <message>
        <source>Choose the colour of the outline</source>
        <translation>Die Farbe des Umrisses wählen</translation>
    </message>
    <message>
        <source>S&amp;hadow</source>
        <translation>&amp;Schatten</translation>
    </message>
    <message>
        <source>Shadow of %1</source>
        <translation>Schatten von %1</translation>
    </message>
    <message>
        <source>Draw a shadow under the letters</source>
        <translation>Einen Schatten unter die Buchstaben legen</translation>
    </message>
    <message>
        <source>Shadow O&amp;ffset</source>
        <translation>Schatten&amp;versatz</translation>
    </message>
    <message>
        <source>Move the shadow this far right and down</source>
        <translation>Den Schatten so weit nach rechts und unten versetzen</translation>
    </message>
    <message>
        <source>Shadow &amp;Blur</source>
        <translation>Schatten&amp;weichzeichnung</translation>
    </message>
    <message>
        <source>Sharp</source>
        <translation>Scharf</translation>
    </message>
    <message>
        <source>Soften the shadow&apos;s edge by this much</source>
        <translation>Den Rand des Schattens um so viel weicher zeichnen</translation>
    </message>
    <message>
        <source>Shadow Colo&amp;ur...</source>
        <translation>Schattenfar&amp;be…</translation>
    </message>
    <message>
        <source>Choose the colour of the shadow</source>
        <translation>Die Farbe des Schattens wählen</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>Alignment, line spacing, outline and shadow of the text</source>
        <translation>Ausrichtung, Zeilenabstand, Umriss und Schatten des Textes</translation>
    </message>
</context>
<context>
    <name>CPictureFolders</name>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
</context>
<context>
    <name>CPositionDlg</name>
    <message>
        <source>Alignment - &amp;Horizontal </source>
        <translation>&amp;Horizontale Ausrichtung </translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>C&amp;enter</source>
        <translation>&amp;Mitte</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message>
        <source>pixels from center.</source>
        <translation>Pixel von der Mitte.</translation>
    </message>
    <message>
        <source>Alignment - &amp;Vertical </source>
        <translation>&amp;Vertikale Ausrichtung </translation>
    </message>
    <message>
        <source>pixels from top.</source>
        <translation>Pixel von oben.</translation>
    </message>
    <message>
        <source>pixels from left.</source>
        <translation>Pixel von links.</translation>
    </message>
    <message>
        <source>pixels from right.</source>
        <translation>Pixel von rechts.</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>&amp;Oben</translation>
    </message>
    <message>
        <source>&amp;Middle</source>
        <translation>Mi&amp;tte</translation>
    </message>
    <message>
        <source>pixels below the middle.</source>
        <translation>Pixel unterhalb der Mitte.</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>&amp;Unten</translation>
    </message>
    <message>
        <source>pixels from bottom.</source>
        <translation>Pixel von unten.</translation>
    </message>
    <message>
        <source>&amp;Size on the page </source>
        <translation>&amp;Größe auf der Seite </translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Default size</source>
        <translation>&amp;Standardgröße</translation>
    </message>
    <message>
        <source>× %1 pixels</source>
        <translation>× %1 Pixel</translation>
    </message>
    <message>
        <source>A width of at least 1 pixel is needed; without one the popup keeps its default width of %1 pixels.</source>
        <translation>Ohne eine Breite von mindestens 1 Pixel behält das Popup seine Standardbreite von %1 Pixeln.</translation>
    </message>
    <message>
        <source>Wider than the picture (%1 pixels): it is enlarged on the page and looks less sharp.</source>
        <translation>Breiter als das Bild (%1 Pixel): Es wird vergrößert und wirkt weniger scharf.</translation>
    </message>
    <message>
        <source>Too small to read on a phone: %1.</source>
        <translation>Auf einem Handy zu klein zum Lesen: %1.</translation>
    </message>
    <message>
        <source>Too small to read on a phone: %1 texts.</source>
        <translation>Auf einem Handy zu klein zum Lesen: %1 Texte.</translation>
    </message>
    <message>
        <source>%1; each is marked on the design.</source>
        <translation>%1; jeder ist im Entwurf markiert.</translation>
    </message>
</context>
<context>
    <name>CPublishDlg</name>
    <message>
        <source>Publish Popup</source>
        <translation>Popup veröffentlichen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Prev</source>
        <translation>&lt;&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next&gt;&gt;</source>
        <translation>&amp;Weiter&gt;&gt;</translation>
    </message>
    <message>
        <source>Please select folder for file exporting</source>
        <translation>Bitte wählen Sie den Ordner für den Export der Dateien</translation>
    </message>
    <message>
        <source>Exporting files...</source>
        <translation>Dateien werden exportiert…</translation>
    </message>
    <message>
        <source>Error while exporting files.</source>
        <translation>Fehler beim Exportieren der Dateien.</translation>
    </message>
    <message>
        <source>Preparing the upload...</source>
        <translation>Das Hochladen wird vorbereitet…</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>CRectAreaDlg</name>
    <message>
        <source>Link Properties</source>
        <translation>Link-Eigenschaften</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Hyperlink URL:</source>
        <translation>&amp;Hyperlink-URL:</translation>
    </message>
    <message>
        <source>T&amp;arget:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>&amp;Close link</source>
        <translation>Link zum &amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Web link</source>
        <translation>&amp;Weblink</translation>
    </message>
    <message>
        <source>&amp;Mail link</source>
        <translation>E-&amp;Mail-Link</translation>
    </message>
    <message>
        <source>Mail a&amp;ddress:</source>
        <translation>E-Mail-&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Text for screen readers</source>
        <translation>&amp;Text für Bildschirmleser</translation>
    </message>
    <message>
        <source>A mail address needs an @, as in name@example.com.</source>
        <translation>Eine E-Mail-Adresse braucht ein @, etwa name@example.com.</translation>
    </message>
    <message>
        <source>The web address &quot;%1&quot; has no scheme such as https://.

Add https:// in front of it? Choose No to keep it as typed, as a link relative to the page.</source>
        <translation>Die Webadresse „%1“ hat kein Schema wie https://.

https:// voranstellen? Wählen Sie „Nein“, um sie wie eingegeben als Link relativ zur Seite zu behalten.</translation>
    </message>
    <message>
        <source>Same window (_self)</source>
        <translation>Dasselbe Fenster (_self)</translation>
    </message>
    <message>
        <source>New window or tab (_blank)</source>
        <translation>Neues Fenster oder neuer Tab (_blank)</translation>
    </message>
    <message>
        <source>Media bar of old browsers (_media)</source>
        <translation>Medienleiste alter Browser (_media)</translation>
    </message>
    <message>
        <source>Parent frame (_parent)</source>
        <translation>Übergeordneter Rahmen (_parent)</translation>
    </message>
    <message>
        <source>Whole window (_top)</source>
        <translation>Ganzes Fenster (_top)</translation>
    </message>
</context>
<context>
    <name>CSettingsDlg</name>
    <message>
        <source>Close options</source>
        <translation>Optionen zum Schließen</translation>
    </message>
    <message>
        <source>Ne&amp;ver close automatically</source>
        <translation>&amp;Nie automatisch schließen</translation>
    </message>
    <message>
        <source>Close &amp;after</source>
        <translation>Schließen na&amp;ch</translation>
    </message>
    <message>
        <source>(sec.)</source>
        <translation>(Sek.)</translation>
    </message>
    <message>
        <source>Repeat visitor options</source>
        <translation>Wiederkehrende Besucher</translation>
    </message>
    <message>
        <source>Show every&amp;time</source>
        <translation>&amp;Jedes Mal anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;every</source>
        <translation>&amp;Erneut nach</translation>
    </message>
    <message>
        <source>&amp;Do not publish to web server</source>
        <translation>Nicht auf Webserver &amp;veröffentlichen</translation>
    </message>
    <message>
        <source>&amp;Close and repeat</source>
        <translation>Schließen, wie&amp;derholen</translation>
    </message>
    <message>
        <source>Di&amp;splay</source>
        <translation>&amp;Anzeige</translation>
    </message>
    <message>
        <source>Visitors will have no way to close this popup.</source>
        <translation>Besucher können dieses Popup nicht schließen.</translation>
    </message>
    <message>
        <source>Add a c&amp;lose button</source>
        <translation>Schaltfläche &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Show a close &amp;button</source>
        <translation>&amp;Schaltfläche zum Schließen anzeigen</translation>
    </message>
    <message>
        <source>Di&amp;m the page behind the popup</source>
        <translation>Seite hinter dem Popup abd&amp;unkeln</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>At a scroll depth of</source>
        <translation>Bei einer Scrolltiefe von</translation>
    </message>
    <message>
        <source>When the pointer leaves the window</source>
        <translation>Wenn der Mauszeiger das Fenster verlässt</translation>
    </message>
    <message>
        <source>The popup&apos;s texts</source>
        <translation>Die Texte des Popups</translation>
    </message>
    <message>
        <source>&amp;When to show:</source>
        <translation>Zeitpun&amp;kt der Anzeige:</translation>
    </message>
    <message>
        <source>Desc&amp;ription:</source>
        <translation>Beschrei&amp;bung:</translation>
    </message>
    <message>
        <source>Publish as .&amp;js</source>
        <translation>A&amp;ls .js veröffentlichen</translation>
    </message>
    <message>
        <source>The line on every page must be replaced.</source>
        <translation>Die Zeile auf jeder Seite muss ersetzt werden.</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>On a click on the page</source>
        <translation>Bei einem Klick auf der Seite</translation>
    </message>
    <message>
        <source>After no activity for</source>
        <translation>Nach Untätigkeit von</translation>
    </message>
    <message>
        <source>On a touch screen: when the visitor, after reading some of the page, quickly scrolls back up</source>
        <translation>Auf einem Touchscreen: wenn der Besucher, nachdem er einen Teil der Seite gelesen hat, schnell zurück nach oben scrollt</translation>
    </message>
    <message>
        <source>W&amp;here</source>
        <translation>W&amp;o</translation>
    </message>
    <message>
        <source>Visit&amp;ors</source>
        <translation>Besuche&amp;r</translation>
    </message>
    <message>
        <source>Also on mob&amp;ile</source>
        <translation>Auch au&amp;f Handys</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>Ar&amp;t</translation>
    </message>
</context>
<context>
    <name>CTextEdit</name>
    <message>
        <source>The text does not fit: its box has reached the bottom of the picture.</source>
        <translation>Der Text passt nicht: Sein Kasten hat den unteren Rand des Bildes erreicht.</translation>
    </message>
</context>
<context>
    <name>CVisitorsTab</name>
    <message>
        <source>times per visitor</source>
        <translation>Mal je Besucher</translation>
    </message>
    <message>
        <source>Keep showing it</source>
        <translation>Weiter anzeigen</translation>
    </message>
    <message>
        <source>Stop for the &quot;Show every&quot; period</source>
        <translation>Für den Wiederholungszeitraum aussetzen</translation>
    </message>
    <message>
        <source>Stop for ever</source>
        <translation>Nie mehr anzeigen</translation>
    </message>
    <message>
        <source>Stopping for the &quot;Show every&quot; period needs a period: choose &quot;Show every&quot; on the first tab, or stop for ever.</source>
        <translation>Für das Aussetzen braucht es einen Wiederholungszeitraum: Wählen Sie „Erneut nach“ auf der ersten Registerkarte oder „Nie mehr anzeigen“.</translation>
    </message>
    <message>
        <source>Ma&amp;ximum</source>
        <translation>&amp;Maximal</translation>
    </message>
    <message>
        <source>Report to the pa&amp;ge&apos;s analytics</source>
        <translation>An die Webanal&amp;yse der Seite melden</translation>
    </message>
    <message>
        <source>When a visitor closed it:</source>
        <translation>Wenn ein Besucher es geschlossen hat:</translation>
    </message>
    <message>
        <source>&quot;Maximum&quot; needs a number of times from 1.</source>
        <translation>„Maximal“ braucht eine Anzahl ab 1.</translation>
    </message>
    <message>
        <source>When a visitor followed one of its links:</source>
        <translation>Wenn ein Besucher einem seiner Links gefolgt ist:</translation>
    </message>
</context>
<context>
    <name>CWhereTab</name>
    <message>
        <source>All devices</source>
        <translation>Alle Geräte</translation>
    </message>
    <message>
        <source>Desktops only</source>
        <translation>Nur Desktop-Rechner</translation>
    </message>
    <message>
        <source>Phones only</source>
        <translation>Nur Handys</translation>
    </message>
    <message>
        <source>All visitors</source>
        <translation>Alle Besucher</translation>
    </message>
    <message>
        <source>On a first visit only</source>
        <translation>Nur beim ersten Besuch</translation>
    </message>
    <message>
        <source>On later visits only</source>
        <translation>Nur bei späteren Besuchen</translation>
    </message>
    <message>
        <source>all pages, or such as /shop/* /sale</source>
        <translation>alle Seiten, oder etwa /shop/* /sale</translation>
    </message>
    <message>
        <source>none, or such as /checkout/*</source>
        <translation>keine, oder etwa /checkout/*</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>Be&amp;ginn</translation>
    </message>
    <message>
        <source>&amp;Until</source>
        <translation>B&amp;is</translation>
    </message>
    <message>
        <source>&quot;*&quot; among the pages it is never on leaves no page for the popup.</source>
        <translation>„*“ unter den Seiten, auf denen es nie erscheint, lässt dem Popup keine Seite.</translation>
    </message>
    <message>
        <source>The end lies before the start: the popup would never show.</source>
        <translation>Das Ende liegt vor dem Anfang: Das Popup würde nie erscheinen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; can match no page: patterns start with / or *, such as /shop/*.</source>
        <translation>„%1“ passt auf keine Seite: Muster beginnen mit / oder *, etwa /shop/*.</translation>
    </message>
    <message>
        <source>Device t&amp;ype:</source>
        <translation>Gerätety&amp;p:</translation>
    </message>
    <message>
        <source>Visitors:</source>
        <translation>Besucher:</translation>
    </message>
    <message>
        <source>Only on pages:</source>
        <translation>Nur auf Seiten:</translation>
    </message>
    <message>
        <source>Never on pages:</source>
        <translation>Nie auf Seiten:</translation>
    </message>
</context>
<context>
    <name>CancellableDevice</name>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
</context>
<context>
    <name>CanvasAccessible</name>
    <message>
        <source>Design</source>
        <translation>Entwurf</translation>
    </message>
</context>
<context>
    <name>CanvasObjectAccessible</name>
    <message>
        <source>Empty text, %1, %2, %3 by %4</source>
        <translation>Leerer Text, %1, %2, %3 mal %4</translation>
    </message>
    <message>
        <source>Text %1, %2, %3, %4 by %5</source>
        <translation>Text %1, %2, %3, %4 mal %5</translation>
    </message>
    <message>
        <source>Web link to %1, %2, %3, %4 by %5</source>
        <translation>Weblink zu %1, %2, %3, %4 mal %5</translation>
    </message>
    <message>
        <source>Mail link to %1, %2, %3, %4 by %5</source>
        <translation>E-Mail-Link an %1, %2, %3, %4 mal %5</translation>
    </message>
    <message>
        <source>Close link, %1, %2, %3 by %4</source>
        <translation>Link zum Schließen, %1, %2, %3 mal %4</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Designs web-page popups.</source>
        <translation>Entwirft Popups für Webseiten.</translation>
    </message>
    <message>
        <source>Writes the published files of &lt;design&gt; and prints the script line.</source>
        <translation>Schreibt die veröffentlichten Dateien von &lt;entwurf&gt; und gibt die Skriptzeile aus.</translation>
    </message>
    <message>
        <source>design</source>
        <translation>entwurf</translation>
    </message>
    <message>
        <source>The folder --export writes into.</source>
        <translation>Der Ordner, in den --export schreibt.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>ordner</translation>
    </message>
    <message>
        <source>Writes the preview files of &lt;design&gt; and prints the demonstration page&apos;s path.</source>
        <translation>Schreibt die Vorschaudateien von &lt;entwurf&gt; und gibt den Pfad der Demoseite aus.</translation>
    </message>
    <message>
        <source>A design to open in the window.</source>
        <translation>Ein Entwurf, der im Fenster geöffnet wird.</translation>
    </message>
    <message>
        <source>[design]</source>
        <translation>[entwurf]</translation>
    </message>
    <message>
        <source>quillory: --export and --preview cannot be used together</source>
        <translation>quillory: --export und --preview können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>quillory: --export needs --to &lt;folder&gt;</source>
        <translation>quillory: --export braucht --to &lt;ordner&gt;</translation>
    </message>
    <message>
        <source>quillory: --to goes with --export</source>
        <translation>quillory: --to gehört zu --export</translation>
    </message>
    <message>
        <source>quillory: one design at a time</source>
        <translation>quillory: nur ein Entwurf auf einmal</translation>
    </message>
    <message>
        <source>nothing to do</source>
        <translation>nichts zu tun</translation>
    </message>
    <message>
        <source>%1: no such folder</source>
        <translation>%1: Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>the preview files could not be written into the temporary folder</source>
        <translation>die Vorschaudateien konnten nicht in den temporären Ordner geschrieben werden</translation>
    </message>
    <message>
        <source>Error while exporting files. %1</source>
        <translation>Fehler beim Exportieren der Dateien. %1</translation>
    </message>
    <message>
        <source>wrote %1</source>
        <translation>%1 geschrieben</translation>
    </message>
</context>
<context>
    <name>DesignFile</name>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Die Datei ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The file is not a Quillory design.</source>
        <translation>Die Datei ist kein Quillory-Entwurf.</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>The design was saved by a newer version of Quillory (format %1; this version reads format %2).</source>
        <translation>Der Entwurf wurde mit einer neueren Version von Quillory gespeichert (Format %1; diese Version liest Format %2).</translation>
    </message>
    <message>
        <source>The design holds no picture.</source>
        <translation>Der Entwurf enthält kein Bild.</translation>
    </message>
    <message>
        <source>The picture could not be opened: %1</source>
        <translation>Das Bild konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The design holds more than %1 objects.</source>
        <translation>Der Entwurf enthält mehr als %1 Objekte.</translation>
    </message>
    <message>
        <source>The object &quot;%1&quot; lies outside the picture.</source>
        <translation>Das Objekt „%1“ liegt außerhalb des Bildes.</translation>
    </message>
    <message>
        <source>The file is too large to be a design.</source>
        <translation>Die Datei ist zu groß für einen Entwurf.</translation>
    </message>
    <message>
        <source>The design&apos;s name is not KV_ followed by 1 to 10 digits.</source>
        <translation>Der Name des Entwurfs ist nicht KV_ mit 1 bis 10 Ziffern.</translation>
    </message>
    <message>
        <source>The picture of &quot;%1&quot; could not be opened: %2</source>
        <translation>Das Bild von „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>DesignLock</name>
    <message>
        <source>this window</source>
        <translation>dieses Fenster</translation>
    </message>
    <message>
        <source>process %1 on %2</source>
        <translation>Prozess %1 auf %2</translation>
    </message>
</context>
<context>
    <name>FtpClient</name>
    <message>
        <source>&quot;%1&quot; is not an absolute folder path.</source>
        <translation>„%1“ ist kein absoluter Ordnerpfad.</translation>
    </message>
    <message>
        <source>The folder name &quot;%1...&quot; is longer than %2 bytes.</source>
        <translation>Der Ordnername „%1...“ ist länger als %2 Bytes.</translation>
    </message>
    <message>
        <source>The connection was cancelled.</source>
        <translation>Die Verbindung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Not connected to a server.</source>
        <translation>Nicht mit einem Server verbunden.</translation>
    </message>
    <message>
        <source>The server&apos;s folder listing did not end within %1 seconds.</source>
        <translation>Die Ordnerauflistung des Servers endete nicht innerhalb von %1 Sekunden.</translation>
    </message>
    <message>
        <source>The server stopped answering for %1 seconds.</source>
        <translation>Der Server hat %1 Sekunden lang nicht geantwortet.</translation>
    </message>
    <message>
        <source>Warning: the host key of %1 has changed (it now offers %2), so this may not be the server you know. The connection was refused. If the change is expected, remove the old key from ~/.ssh/known_hosts.</source>
        <translation>Warnung: Der Hostschlüssel von %1 hat sich geändert (er bietet jetzt %2 an), dies ist also womöglich nicht der Server, den Sie kennen. Die Verbindung wurde abgelehnt. Falls die Änderung erwartet ist, entfernen Sie den alten Schlüssel aus ~/.ssh/known_hosts.</translation>
    </message>
    <message>
        <source>The host key of %1 (%2) was not trusted.</source>
        <translation>Dem Hostschlüssel von %1 (%2) wurde nicht vertraut.</translation>
    </message>
    <message>
        <source>The transfer library could not be initialised.</source>
        <translation>Die Übertragungsbibliothek konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server address.</source>
        <translation>„%1“ ist keine Serveradresse.</translation>
    </message>
    <message>
        <source>The user name or password holds a control character.</source>
        <translation>Benutzername oder Passwort enthält ein Steuerzeichen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name for the server.</source>
        <translation>„%1“ ist kein Dateiname für den Server.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; are not permissions (three octal digits, as 644).</source>
        <translation>„%1“ sind keine Zugriffsrechte (drei Oktalziffern, etwa 644).</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The server holds %1 bytes of the %2 sent for &quot;%3&quot;.</source>
        <translation>Der Server hat %1 der %2 für „%3“ gesendeten Bytes.</translation>
    </message>
    <message>
        <source>The FTP module %1 is not installed.</source>
        <translation>Das FTP-Modul %1 ist nicht installiert.</translation>
    </message>
    <message>
        <source>The FTP module could not be loaded: %1</source>
        <translation>Das FTP-Modul konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>Warning: the host key of %1 has changed: this computer knows it by its %2 key, and it offered its %3 key instead, so this may not be the server you know. The connection was refused. If the change is expected, remove the old keys from ~/.ssh/known_hosts.</source>
        <translation>Warnung: Der Hostschlüssel von %1 hat sich geändert: Dieser Computer kennt ihn an seinem %2-Schlüssel, er bot aber stattdessen seinen %3-Schlüssel an. Das ist womöglich nicht der Server, den Sie kennen. Die Verbindung wurde abgelehnt. Ist die Änderung erwartet, entfernen Sie die alten Schlüssel aus ~/.ssh/known_hosts.</translation>
    </message>
    <message>
        <source>Cannot prepare the host key check: %1</source>
        <translation>Die Prüfung des Hostschlüssels lässt sich nicht vorbereiten: %1</translation>
    </message>
    <message>
        <source>The server takes logins by: %1</source>
        <translation>Der Server nimmt Anmeldungen an per: %1</translation>
    </message>
    <message>
        <source>The server refused the login: check the user name and the password.</source>
        <translation>Der Server hat die Anmeldung abgelehnt: Prüfen Sie den Benutzernamen und das Kennwort.</translation>
    </message>
    <message>
        <source>The server has no room for the file: its disk or the account&apos;s quota is full.</source>
        <translation>Der Server hat keinen Platz für die Datei: Sein Datenträger oder das Kontingent des Kontos ist voll.</translation>
    </message>
    <message>
        <source>The server refused access: no permission, or no such folder or file.</source>
        <translation>Der Server hat den Zugriff verweigert: keine Berechtigung, oder Ordner bzw. Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>The server&apos;s reply was far longer than any server&apos;s; the connection was given up.</source>
        <translation>Die Antwort des Servers war weit länger als die jedes Servers; die Verbindung wurde aufgegeben.</translation>
    </message>
    <message>
        <source>The server did not take the connection: nothing answers on that port, or a firewall is in the way.</source>
        <translation>Der Server hat die Verbindung nicht angenommen: Auf diesem Port antwortet nichts, oder eine Firewall steht im Weg.</translation>
    </message>
    <message>
        <source>The server&apos;s name was not found: check its spelling and the network connection.</source>
        <translation>Der Name des Servers wurde nicht gefunden: Prüfen Sie die Schreibweise und die Netzwerkverbindung.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The server does not offer a secure connection (TLS).</source>
        <translation>Der Server bietet keine sichere Verbindung (TLS) an.</translation>
    </message>
    <message>
        <source>The secure connection (TLS) could not be made: the server&apos;s certificate is not trusted, or the server does not speak TLS as asked.</source>
        <translation>Die sichere Verbindung (TLS) kam nicht zustande: Dem Zertifikat des Servers wird nicht vertraut, oder der Server spricht TLS nicht wie verlangt.</translation>
    </message>
    <message>
        <source>The server&apos;s identity could not be verified (its certificate or host key).</source>
        <translation>Die Identität des Servers ließ sich nicht prüfen (sein Zertifikat oder Hostschlüssel).</translation>
    </message>
    <message>
        <source>The server has no such folder or file.</source>
        <translation>Diesen Ordner oder diese Datei gibt es auf dem Server nicht.</translation>
    </message>
    <message>
        <source>The connection to the server broke off.</source>
        <translation>Die Verbindung zum Server ist abgebrochen.</translation>
    </message>
    <message>
        <source>The SSH connection to the server failed.</source>
        <translation>Die SSH-Verbindung zum Server ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The connection to the server failed.</source>
        <translation>Die Verbindung zum Server ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>GalleryAccessible</name>
    <message>
        <source>Background pictures</source>
        <translation>Hintergrundbilder</translation>
    </message>
</context>
<context>
    <name>GalleryPictureAccessible</name>
    <message>
        <source>Picture %1 of %2, cannot be read</source>
        <translation>Bild %1 von %2, nicht lesbar</translation>
    </message>
    <message>
        <source>Picture %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
</context>
<context>
    <name>GifWriter</name>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>The picture is empty.</source>
        <translation>Das Bild ist leer.</translation>
    </message>
    <message>
        <source>The picture is too large for a GIF file.</source>
        <translation>Das Bild ist zu groß für eine GIF-Datei.</translation>
    </message>
</context>
<context>
    <name>PictureLoader</name>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Die Datei ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The file name does not end in .jpg, .jpeg, .png, .bmp or .gif.</source>
        <translation>Der Dateiname endet nicht auf .jpg, .jpeg, .png, .bmp oder .gif.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>The file is not a %1 picture.</source>
        <translation>Die Datei ist kein %1-Bild.</translation>
    </message>
    <message>
        <source>The picture is too large.</source>
        <translation>Das Bild ist zu groß.</translation>
    </message>
    <message>
        <source>There is not enough memory for the picture.</source>
        <translation>Für das Bild ist nicht genügend Arbeitsspeicher vorhanden.</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Preview: shown every time; on your site the repeat rule applies.</source>
        <translation>Vorschau: wird jedes Mal gezeigt; auf Ihrer Website gilt die Wiederholungsregel.</translation>
    </message>
</context>
<context>
    <name>PublishedPictures</name>
    <message>
        <source>There is not enough memory to draw the picture.</source>
        <translation>Es ist nicht genug Speicher frei, um das Bild zu zeichnen.</translation>
    </message>
    <message>
        <source>The design has no picture.</source>
        <translation>Der Entwurf hat kein Bild.</translation>
    </message>
    <message>
        <source>No picture format has this extension.</source>
        <translation>Zu dieser Dateiendung gibt es kein Bildformat.</translation>
    </message>
    <message>
        <source>Qt&apos;s WebP image plugin is missing (Debian package qt6-image-formats-plugins).</source>
        <translation>Das WebP-Bildmodul von Qt fehlt (Debian-Paket qt6-image-formats-plugins).</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Das ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not a file but a pipe, a socket or a device.</source>
        <translation>Das ist keine Datei, sondern eine Pipe, ein Socket oder ein Gerät.</translation>
    </message>
</context>
<context>
    <name>ShapeLookDlg</name>
    <message>
        <source>Shape Look</source>
        <translation>Aussehen der Form</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>Abgerundetes Rechteck</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>&amp;Fill colour...</source>
        <translation>&amp;Füllfarbe…</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>B&amp;order colour...</source>
        <translation>&amp;Randfarbe…</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Shape:</source>
        <translation>F&amp;orm:</translation>
    </message>
    <message>
        <source>O&amp;pacity:</source>
        <translation>&amp;Deckkraft:</translation>
    </message>
    <message>
        <source>Border &amp;width:</source>
        <translation>Rand&amp;breite:</translation>
    </message>
    <message>
        <source>&amp;Corner radius:</source>
        <translation>&amp;Eckenradius:</translation>
    </message>
    <message>
        <source>Fill Colour</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Border Colour</source>
        <translation>Randfarbe</translation>
    </message>
</context>
<context>
    <name>SshKnownHosts</name>
    <message>
        <source>The server&apos;s host key is malformed.</source>
        <translation>Der Hostschlüssel des Servers ist fehlerhaft.</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Quillory</source>
        <translation>Quillory</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Area map object</source>
        <translation>Linkbereich</translation>
    </message>
    <message>
        <source>Text object</source>
        <translation>Textobjekt</translation>
    </message>
    <message>
        <source>Bold text</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic text</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underlined text</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout text</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Foreground text color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Start a new design on a picture file
New from Picture</source>
        <translation>Einen neuen Entwurf auf einer Bilddatei beginnen
Neu aus Bild</translation>
    </message>
    <message>
        <source>Open a saved design
Open</source>
        <translation>Einen gespeicherten Entwurf öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Save the design
Save</source>
        <translation>Den Entwurf speichern
Speichern</translation>
    </message>
    <message>
        <source>Save the design under another file name
Save As</source>
        <translation>Den Entwurf unter einem anderen Dateinamen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Save a copy of the design as a second popup, with files of its own
Save as New Popup</source>
        <translation>Eine Kopie des Entwurfs als zweites Popup mit eigenen Dateien speichern
Als neues Popup speichern</translation>
    </message>
    <message>
        <source>Open a design saved lately
Open Recent</source>
        <translation>Einen zuletzt gespeicherten Entwurf öffnen
Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Undo the last change
Undo</source>
        <translation>Die letzte Änderung rückgängig machen
Rückgängig</translation>
    </message>
    <message>
        <source>Redo the change undone last
Redo</source>
        <translation>Die zuletzt rückgängig gemachte Änderung wiederherstellen
Wiederherstellen</translation>
    </message>
    <message>
        <source>Move the selected object to the clipboard
Cut</source>
        <translation>Das ausgewählte Objekt in die Zwischenablage verschieben
Ausschneiden</translation>
    </message>
    <message>
        <source>Copy the selected object to the clipboard
Copy</source>
        <translation>Das ausgewählte Objekt in die Zwischenablage kopieren
Kopieren</translation>
    </message>
    <message>
        <source>Insert the objects on the clipboard
Paste</source>
        <translation>Die Objekte aus der Zwischenablage einfügen
Einfügen</translation>
    </message>
    <message>
        <source>Make a copy of the selected object
Duplicate</source>
        <translation>Eine Kopie des ausgewählten Objekts anlegen
Duplizieren</translation>
    </message>
    <message>
        <source>Delete the selected object
Delete</source>
        <translation>Das ausgewählte Objekt löschen
Löschen</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen
Über</translation>
    </message>
    <message>
        <source>Quit the application
Exit</source>
        <translation>Die Anwendung beenden
Beenden</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>Show the design larger
Zoom In</source>
        <translation>Den Entwurf größer anzeigen
Vergrößern</translation>
    </message>
    <message>
        <source>Show the design smaller
Zoom Out</source>
        <translation>Den Entwurf kleiner anzeigen
Verkleinern</translation>
    </message>
    <message>
        <source>Show the design at its own size
Actual Size</source>
        <translation>Den Entwurf in Originalgröße anzeigen
Originalgröße</translation>
    </message>
    <message>
        <source>Show the whole picture in the window
Fit to Window</source>
        <translation>Das ganze Bild im Fenster anzeigen
An Fenster anpassen</translation>
    </message>
    <message>
        <source>Circular area map object</source>
        <translation>Kreisförmiger Linkbereich</translation>
    </message>
    <message>
        <source>Polygon area map object: click each point, double-click or Enter to close</source>
        <translation>Linkbereich als Vieleck: jeden Punkt anklicken, mit Doppelklick oder Eingabetaste schließen</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Schaltfläche</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Place a picture file on the background
Picture</source>
        <translation>Eine Bilddatei auf den Hintergrund setzen
Bild</translation>
    </message>
    <message>
        <source>Type the selected object&apos;s text in place
Edit in Place</source>
        <translation>Den Text des gewählten Objekts direkt eingeben
Direkt bearbeiten</translation>
    </message>
    <message>
        <source>Edit the selected link area&apos;s or button&apos;s link
Link</source>
        <translation>Die Verknüpfung des gewählten Linkbereichs oder der Schaltfläche bearbeiten
Verknüpfung</translation>
    </message>
    <message>
        <source>Colours, border, corners and shadow of the selected button or shape
Look</source>
        <translation>Farben, Rand, Ecken und Schatten der gewählten Schaltfläche oder Form
Aussehen</translation>
    </message>
</context>
<context>
    <name>ThumbnailLoader</name>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
</context>
</TS>
