<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <location filename="../app/about.ui" line="+20"/>
        <source>About ZEM</source>
        <translation>Über ZEM</translation>
    </message>
</context>
<context>
    <name>Driver</name>
    <message>
        <location filename="../core/driver.cpp" line="+80"/>
        <source>Driver already attached</source>
        <translation>Treiber ist bereits verbunden</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Prozess didn&apos;t start</source>
        <translation>Prozess wurde nicht gestartet</translation>
    </message>
    <message>
        <location line="+131"/>
        <source>Driver started</source>
        <translation>Treiber gestartet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Driver error: </source>
        <translation>Treiberfehler: </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Driver exit: </source>
        <translation>Treiber beendet: </translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The driver sent a frame of more than %1 MB; connection dropped</source>
        <translation>Der Treiber hat einen Rahmen von mehr als %1 MB gesendet; die Verbindung wurde getrennt</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Json parse error: </source>
        <translation>JSON-Syntaxfehler: </translation>
    </message>
</context>
<context>
    <name>Group</name>
    <message>
        <location filename="../core/group.cpp" line="+84"/>
        <source>G %1.%2</source>
        <translation>G %1.%2</translation>
    </message>
</context>
<context>
    <name>GroupDlg</name>
    <message>
        <location filename="../editors/groupdlg.ui" line="+14"/>
        <source>Gruppe anlegen</source>
        <translation>Gruppe anlegen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;1</source>
        <translation>&amp;1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;2</source>
        <translation>&amp;2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;3</source>
        <translation>&amp;3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;4</source>
        <translation>&amp;4</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;5</source>
        <translation>&amp;5</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;6</source>
        <translation>&amp;6</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;7</source>
        <translation>&amp;7</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;8</source>
        <translation>&amp;8</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;9</source>
        <translation>&amp;9</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>1&amp;0</source>
        <translation>1&amp;0</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Create</source>
        <translation>Anlegen</translation>
    </message>
</context>
<context>
    <name>IO_Dialog</name>
    <message>
        <location filename="../core/io_dialog.ui" line="+17"/>
        <source>NCB Kommunikation Status</source>
        <translation>NCB-Kommunikationsstatus</translation>
    </message>
    <message>
        <location filename="../core/io_dialog.cpp" line="+55"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>System busy, try again later</source>
        <translation>System ist beschäftigt, bitte später erneut versuchen</translation>
    </message>
</context>
<context>
    <name>LanguageChooser</name>
    <message>
        <location filename="../app/languagechooser.cpp" line="+8"/>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <location filename="../app/livepage.cpp" line="+172"/>
        <location line="+9"/>
        <source>Set Brightness</source>
        <translation>Helligkeit einstellen</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>The fourth address byte %1 is larger than 255; nothing was sent.</source>
        <translation>Das vierte Adressbyte %1 ist größer als 255; es wurde nichts gesendet.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../app/mainwindow.ui" line="+14"/>
        <source>Velto ZEM</source>
        <translation>Velto ZEM</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+212"/>
        <location line="+362"/>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <location line="-517"/>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+433"/>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <location line="-420"/>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Power Consumption</source>
        <translation>Energieverbrauch</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Power [WATT]</source>
        <translation>Leistung [WATT]</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+98"/>
        <location line="+72"/>
        <source>No Dimming</source>
        <translation>Ohne Dimmung</translation>
    </message>
    <message>
        <location line="-156"/>
        <location line="+101"/>
        <location line="+72"/>
        <source>Dimming</source>
        <translation>Mit Dimmung</translation>
    </message>
    <message>
        <location line="-154"/>
        <source>Set</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Current Brightnes [%]</source>
        <translation>Aktuelle Helligkeit [%]</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Total Consumption [kWh]</source>
        <translation>Gesamtverbrauch [kWh]</translation>
    </message>
    <message>
        <location line="+43"/>
        <location line="+72"/>
        <source>Saving</source>
        <translation>Einsparung</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Consumption since %1 [kWh]</source>
        <translation>Verbrauch seit %1 [kWh]</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Live Control</source>
        <translation>Live-Steuerung</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+429"/>
        <source>Beendet das Programm</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>&amp;Program</source>
        <translation>&amp;Programm</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+133"/>
        <source>&amp;NCB</source>
        <translation>&amp;NCB</translation>
    </message>
    <message>
        <location line="-125"/>
        <source>Se&amp;ttings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Dr&amp;iver</source>
        <translation>&amp;Treiber</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Developer</source>
        <translation>Entwickler</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Headlines Font</source>
        <translation>Schriftart für &amp;Überschriften</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Data Font</source>
        <translation>Schriftart für &amp;Daten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;About VELTO ZEM</source>
        <translation>&amp;Über VELTO ZEM</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Background Picture</source>
        <translation>&amp;Hintergrundbild</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Group Name Font</source>
        <translation>Schriftart für &amp;Gruppennamen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Group &amp;Name Color</source>
        <translation>&amp;Farbe der Gruppennamen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Monitor</source>
        <translation>&amp;Monitor</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Monitor Font</source>
        <translation>Monitor-&amp;Schriftart</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Realtime Clock</source>
        <translation>&amp;Echtzeituhr</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Max. Brightness</source>
        <translation>&amp;Max. Helligkeit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Restart NCB</source>
        <translation>NCB neu starten</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+20"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Re&amp;start</source>
        <translation>Neu&amp;start</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Information ...</source>
        <translation>&amp;Informationen ...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Debug O&amp;n</source>
        <translation>Debug &amp;ein</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Debug O&amp;ff</source>
        <translation>Debug &amp;aus</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Neu&amp;start</source>
        <translation>Neu&amp;start</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Network Configuration</source>
        <translation>&amp;Netzwerkkonfiguration</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>NCB M&amp;ode</source>
        <translation>NCB-M&amp;odus</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>TX &amp;Attempts</source>
        <translation>Sende&amp;versuche</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_connection.cpp" line="+49"/>
        <location filename="../app/mainwindow_notices.cpp" line="+56"/>
        <location filename="../app/mainwindow_settings.cpp" line="+228"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No driver configured</source>
        <translation>Kein Treiber eingestellt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Unable to etablish connection with NCB</source>
        <translation>Die Verbindung mit dem NCB kann nicht hergestellt werden</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Waiting for connection</source>
        <translation>Warte auf Verbindung</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Connect Driver</source>
        <translation>Treiber verbinden</translation>
    </message>
    <message>
        <location line="+59"/>
        <location filename="../app/mainwindow_notices.cpp" line="+54"/>
        <location filename="../app/mainwindow_scenarios.cpp" line="+85"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Do you really want to disconnect the NCB?</source>
        <translation>Soll die Verbindung zum NCB wirklich getrennt werden?</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_driverevents.cpp" line="+94"/>
        <location filename="../app/mainwindow_notices.cpp" line="-89"/>
        <source>No answer from driver</source>
        <translation>Keine Antwort vom Treiber</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_notices.cpp" line="+26"/>
        <location line="+6"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../app/mainwindow.cpp" line="+171"/>
        <location filename="../app/mainwindow_notices.cpp" line="-3"/>
        <location line="+31"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Unable to read the site picture &quot;%1&quot;</source>
        <translation>Das Hintergrundbild &quot;%1&quot; kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unable to read the site picture &quot;%1&quot;: %2</source>
        <translation>Das Hintergrundbild &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_notices.cpp" line="+0"/>
        <source>%1 further notices were not shown</source>
        <translation>%1 weitere Meldungen wurden nicht angezeigt</translation>
    </message>
    <message>
        <location line="-37"/>
        <source>
(received %1 times)</source>
        <translation>
(%1-mal empfangen)</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Disconnect Driver</source>
        <translation>Treiber trennen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connection established</source>
        <translation>Verbindung hergestellt</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Try again?</source>
        <translation>Erneut versuchen?</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_driverevents.cpp" line="-41"/>
        <source>Received info event without event type</source>
        <translation>Info-Ereignis ohne Ereignistyp empfangen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Received event with unknown type &quot;%1&quot;</source>
        <translation>Ereignis mit unbekanntem Typ &quot;%1&quot; empfangen</translation>
    </message>
    <message>
        <location filename="../core/logic/driverevents.cpp" line="+45"/>
        <source>Malformed channel list in info indication</source>
        <translation>Fehlerhafte Kanalliste in der Info-Meldung</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_driverevents.cpp" line="+55"/>
        <source>Unable to register NCB object</source>
        <translation>Das NCB-Objekt kann nicht registriert werden</translation>
    </message>
    <message>
        <location filename="../core/logic/driverevents.cpp" line="-23"/>
        <location line="+44"/>
        <source>Missing channel in info indication</source>
        <translation>Kanal fehlt in der Info-Meldung</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Channel %1 not found</source>
        <translation>Kanal %1 nicht gefunden</translation>
    </message>
    <message>
        <location line="-63"/>
        <source>Missing port in info indication</source>
        <translation>Port fehlt in der Info-Meldung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Missing name in info indication</source>
        <translation>Name fehlt in der Info-Meldung</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Malformed IP address in info indication</source>
        <translation>Fehlerhafte IP-Adresse in der Info-Meldung</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Malformed MAC address in info indication</source>
        <translation>Fehlerhafte MAC-Adresse in der Info-Meldung</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>No NCB&apos;s found</source>
        <translation>Keine NCBs gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connected to </source>
        <translation>Verbunden mit </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Received indication with unknown what &quot;%1&quot;</source>
        <translation>Meldung mit unbekannter Art &quot;%1&quot; empfangen</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_driverevents.cpp" line="+78"/>
        <source>Scenario switch at: %1 for group: %2.%3,
  brightness: %4, sent %5 times</source>
        <translation>Szenariowechsel um: %1 für Gruppe: %2.%3,
  Helligkeit: %4, %5-mal gesendet</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_selection.cpp" line="+135"/>
        <source>G %1.*</source>
        <translation>G %1.*</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_controller.cpp" line="+63"/>
        <source>Get max. brightness</source>
        <translation>Max. Helligkeit abfragen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Get control source</source>
        <translation>Steuerquelle abfragen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unknown control source &quot;%1&quot;</source>
        <translation>Unbekannte Steuerquelle &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Get firmare release</source>
        <translation>Firmware-Version abfragen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Get number of TX attempts</source>
        <translation>Anzahl der Sendeversuche abfragen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>NCB Information</source>
        <translation>NCB-Informationen</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Set max. brightness</source>
        <translation>Max. Helligkeit einstellen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Set control source</source>
        <translation>Steuerquelle einstellen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Set number of TX attempts</source>
        <translation>Anzahl der Sendeversuche einstellen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>NCB reboot request</source>
        <translation>NCB-Neustart</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reboot NCB?</source>
        <translation>NCB neu starten?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reboot NCB</source>
        <translation>NCB neu starten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Successfully rebooted NCB %1</source>
        <translation>NCB %1 wurde erfolgreich neu gestartet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Debug On</source>
        <translation>Debug ein</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Debug Off</source>
        <translation>Debug aus</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_settings.cpp" line="-129"/>
        <source>Group label color</source>
        <translation>Farbe der Gruppennamen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Graphics files (*.png *.gif *.jpg *.bmp)</source>
        <translation>Grafikdateien (*.png *.gif *.jpg *.bmp)</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Restart</source>
        <translation>Neustart</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The program restarts now to take the changes into affect</source>
        <translation>Das Programm wird jetzt neu gestartet, damit die Änderungen wirksam werden</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>File not found: &quot;%1&quot;</source>
        <translation>Datei nicht gefunden: &quot;%1&quot;</translation>
    </message>
    <message>
        <location filename="../app/mainwindow_scenarios.cpp" line="-8"/>
        <source>The scenario changes of NCB %1 were not uploaded and will be lost.
Continue?</source>
        <translation>Die Szenario-Änderungen von NCB %1 wurden nicht hochgeladen und gehen verloren.
Fortfahren?</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <location filename="../core/monitor.ui" line="+14"/>
        <source>Velto ZEM Monitor</source>
        <translation>Velto ZEM Monitor</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>NCBModeDialog</name>
    <message>
        <location filename="../editors/ncbmodedialog.cpp" line="+10"/>
        <source>Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remote Control</source>
        <translation>Fernsteuerung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Movement Detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
</context>
<context>
    <name>NCB_InfoDialog</name>
    <message>
        <location filename="../editors/ncb_infodialog.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Max. brightness</source>
        <translation>Max. Helligkeit</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>TX attempts</source>
        <translation>Sendeversuche</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../editors/ncb_infodialog.cpp" line="+23"/>
        <location line="+15"/>
        <source>- Unknown -</source>
        <translation>- Unbekannt -</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Remote</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Direct</source>
        <translation>Direkt</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remote Control</source>
        <translation>Fernsteuerung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Movement Detector</source>
        <translation>Bewegungsmelder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Invalid value: %1</source>
        <translation>Ungültiger Wert: %1</translation>
    </message>
</context>
<context>
    <name>NoticeText</name>
    <message>
        <location filename="../core/logic/noticetext.cpp" line="+11"/>
        <source>[cut short; the whole text has %1 characters]</source>
        <translation>[gekürzt; der ganze Text hat %1 Zeichen]</translation>
    </message>
</context>
<context>
    <name>PowerConsumptionDialog</name>
    <message>
        <location filename="../editors/powerconsumptiondialog.ui" line="+14"/>
        <source>Power Consumption</source>
        <translation>Energieverbrauch</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Power\nno dimming\n\n\n[WATT]</source>
        <translation>Leistung\nohne Dimmung\n\n\n[WATT]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Power\ndimming\n\n\n[WATT]</source>
        <translation>Leistung\nmit Dimmung\n\n\n[WATT]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Brightness\npresent\n\n\n[%]</source>
        <translation>Helligkeit\naktuell\n\n\n[%]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Consumption\ntotal\nno dimming\n\n[kWh]</source>
        <translation>Verbrauch\ngesamt\nohne Dimmung\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Consumption\ntotal\ndimming\n\n[kWh]</source>
        <translation>Verbrauch\ngesamt\nmit Dimmung\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Energy\nsaving\ntotal\n\n[kWh]</source>
        <translation>Energie-\neinsparung\ngesamt\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Consumption\nsince</source>
        <translation>Verbrauch\nseit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Consumption\nthis periode\nno dimming\n\n[kWh]</source>
        <translation>Verbrauch\ndiese Periode\nohne Dimmung\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Consumption\nthis periode\ndimming\n\n[kWh]</source>
        <translation>Verbrauch\ndiese Periode\nmit Dimmung\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Saving\nthis periode\n\n\n[kWh]</source>
        <translation>Einsparung\ndiese Periode\n\n\n[kWh]</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Clear Periode</source>
        <translation>Periode löschen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../editors/powerconsumptiondialog.cpp" line="+244"/>
        <source>ever</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Soll die Datei ersetzt werden?</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+16"/>
        <location line="+4"/>
        <source>Unable to open file</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="-18"/>
        <location line="+28"/>
        <source>Unable to write file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No application could open &quot;%1&quot;</source>
        <translation>Keine Anwendung konnte &quot;%1&quot; öffnen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Print Power Consumption Table</source>
        <translation>Energieverbrauchstabelle drucken</translation>
    </message>
</context>
<context>
    <name>PowerPage</name>
    <message>
        <location filename="../app/powerpage.cpp" line="+107"/>
        <source>ever</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Download Power Consumption</source>
        <translation>Energieverbrauch herunterladen</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+4"/>
        <location line="+88"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>Invalid number of groups: (%1)</source>
        <translation>Ungültige Anzahl von Gruppen: (%1)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invalid power consumption info: &quot;%1&quot;</source>
        <translation>Ungültige Energieverbrauchsdaten: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete data for this periode?</source>
        <translation>Daten dieser Periode löschen?</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Delete Power Consumption Information</source>
        <translation>Energieverbrauchsdaten löschen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Invalid wattage (0..65535): &quot;%1&quot;</source>
        <translation>Ungültige Leistung (0..65535): &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Wattage</source>
        <translation>Leistung einstellen</translation>
    </message>
</context>
<context>
    <name>ProcessFailure</name>
    <message>
        <location filename="../core/logic/processfailure.cpp" line="+20"/>
        <source>The driver program &quot;%1&quot; was not found.</source>
        <translation>Das Treiberprogramm &quot;%1&quot; wurde nicht gefunden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This suite has no driver for real controllers: Settings → Driver → Simulation brings the simulator back.</source>
        <translation>Diese Programmsammlung hat keinen Treiber für echte Steuergeräte: Einstellungen → Treiber → Simulation holt den Simulator zurück.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The driver program &quot;%1&quot; is not executable</source>
        <translation>Das Treiberprogramm &quot;%1&quot; ist nicht ausführbar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The driver program &quot;%1&quot; could not be started</source>
        <translation>Das Treiberprogramm &quot;%1&quot; konnte nicht gestartet werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The driver program &quot;%1&quot; crashed</source>
        <translation>Das Treiberprogramm &quot;%1&quot; ist abgestürzt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The driver program &quot;%1&quot; did not answer in time</source>
        <translation>Das Treiberprogramm &quot;%1&quot; hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reading from the driver program &quot;%1&quot; failed</source>
        <translation>Das Lesen vom Treiberprogramm &quot;%1&quot; ist fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Writing to the driver program &quot;%1&quot; failed</source>
        <translation>Das Schreiben an das Treiberprogramm &quot;%1&quot; ist fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The driver program &quot;%1&quot; failed</source>
        <translation>Das Treiberprogramm &quot;%1&quot; ist fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The driver program &quot;%1&quot; ended with exit code %2</source>
        <translation>Das Treiberprogramm &quot;%1&quot; wurde mit dem Exit-Code %2 beendet</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/logic/error.cpp" line="+22"/>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>System error</source>
        <translation>Systemfehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Invalid channel number</source>
        <translation>Ungültige Kanalnummer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Send failed</source>
        <translation>Senden fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read failed</source>
        <translation>Lesen fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Missing parameter</source>
        <translation>Parameter fehlt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Command not found</source>
        <translation>Befehl nicht gefunden</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../app/mainwindow.cpp" line="-61"/>
        <location filename="../app/mainwindow_connection.cpp" line="-26"/>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Write failed</source>
        <translation>Schreiben fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job running</source>
        <translation>Auftrag läuft</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job canceled</source>
        <translation>Auftrag abgebrochen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error number %1</source>
        <translation>Fehlernummer %1</translation>
    </message>
    <message>
        <location filename="../core/errorbox.cpp" line="+8"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../core/group.cpp" line="+8"/>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Area is already set</source>
        <translation>Die Fläche ist bereits festgelegt</translation>
    </message>
    <message>
        <location filename="../app/mainwindow.cpp" line="-4"/>
        <source> Version </source>
        <translation> Version </translation>
    </message>
    <message>
        <location filename="../editors/setrealtimeclockdialog.cpp" line="+32"/>
        <source>Set Realtime Clock</source>
        <translation>Echtzeituhr stellen</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <location filename="../platform/regularfile.cpp" line="+100"/>
        <source>it does not exist</source>
        <translation>nicht vorhanden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than a file of its kind can be</source>
        <translation>größer, als eine solche Datei sein kann</translation>
    </message>
</context>
<context>
    <name>ReportedAction</name>
    <message>
        <location filename="../core/reportedaction.cpp" line="+13"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Undefined error</source>
        <translation>Undefinierter Fehler</translation>
    </message>
</context>
<context>
    <name>ScenarioPage</name>
    <message>
        <location filename="../app/scenariopage.cpp" line="+56"/>
        <source>Unable to read file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Invalid group number </source>
        <translation>Ungültige Gruppennummer </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid group numbers %1</source>
        <translation>Ungültige Gruppennummern %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Records refused: %1</source>
        <translation>Abgewiesene Datensätze: %1</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>%1 delete?</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+93"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="-72"/>
        <source>group</source>
        <translation>diese Gruppe</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>NCB</source>
        <translation>diesen NCB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete complete scenario for this %1?</source>
        <translation>Das komplette Szenario für %1 löschen?</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Download Scenery</source>
        <translation>Szenario herunterladen</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+13"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Upload Scenery</source>
        <translation>Szenario hochladen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Upload failed</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The scenarios of NCB %1 were not downloaded.
Upload replaces every scenario on it. Upload anyway?</source>
        <translation>Die Szenarien von NCB %1 wurden nicht heruntergeladen.
Das Hochladen ersetzt alle Szenarien darauf. Trotzdem hochladen?</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+23"/>
        <source>VELTO scenario files (*.vsc)</source>
        <translation>VELTO-Szenariodateien (*.vsc)</translation>
    </message>
    <message>
        <location line="-22"/>
        <source>Exportiere scenario for %1</source>
        <translation>Szenario für %1 exportieren</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Unable to write file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Import scenario</source>
        <translation>Szenario importieren</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <location filename="../editors/scene.cpp" line="+582"/>
        <source>Context Menu</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New group ...</source>
        <translation>Neue Gruppe ...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Context menue</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete area for group %1?</source>
        <translation>Fläche der Gruppe %1 löschen?</translation>
    </message>
</context>
<context>
    <name>SceneryEditor</name>
    <message>
        <location filename="../editors/sceneryeditor.ui" line="+17"/>
        <source>Szenerie Editor</source>
        <translation>Szenario-Editor</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>All Days</source>
        <translation>Alle Tage</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Work Days</source>
        <translation>Arbeitstage</translation>
    </message>
    <message>
        <location line="+30"/>
        <location filename="../editors/sceneryeditor.cpp" line="+17"/>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+0"/>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+1"/>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+0"/>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+1"/>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+0"/>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../editors/sceneryeditor.cpp" line="+1"/>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location line="+201"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../editors/sceneryeditor.cpp" line="+4"/>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <location line="+216"/>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Work days</source>
        <translation>Arbeitstage</translation>
    </message>
    <message>
        <location filename="../editors/sceneryeditor.ui" line="-294"/>
        <location filename="../editors/sceneryeditor.cpp" line="+2"/>
        <source>Weekend</source>
        <translation>Wochenende</translation>
    </message>
</context>
<context>
    <name>SetRealtimeClockDialog</name>
    <message>
        <location filename="../editors/setrealtimeclockdialog.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>NCB</source>
        <translation>NCB</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../editors/setrealtimeclockdialog.cpp" line="+168"/>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>The NCB refused the new time</source>
        <translation>Der NCB hat die neue Uhrzeit abgelehnt</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../core/settings.cpp" line="+163"/>
        <source>Unable to create &quot;%1&quot;</source>
        <translation>&quot;%1&quot; kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>FirstStartWizard cancelled</source>
        <translation>Einrichtungsassistent abgebrochen</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Unable to parse configuration file &quot;%1&quot;: %2</source>
        <translation>Die Konfigurationsdatei &quot;%1&quot; kann nicht ausgewertet werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Unable to parse configuration file &quot;%1&quot;</source>
        <translation>Die Konfigurationsdatei &quot;%1&quot; kann nicht ausgewertet werden</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Settings: Invalid IP address in NCB_Info</source>
        <translation>Einstellungen: Ungültige IP-Adresse in NCB_Info</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Settings: Duplicate IP address in NCB_Info</source>
        <translation>Einstellungen: Doppelte IP-Adresse in NCB_Info</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Settings: Group number invalid</source>
        <translation>Einstellungen: Ungültige Gruppennummer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Settings: Group number double</source>
        <translation>Einstellungen: Doppelte Gruppennummer</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>&quot;%1&quot; is not a list</source>
        <translation>&quot;%1&quot; ist keine Liste</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>a point of group %1 is not an object</source>
        <translation>ein Punkt der Gruppe %1 ist kein Objekt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>a coordinate of group %1 is not a number</source>
        <translation>eine Koordinate der Gruppe %1 ist keine Zahl</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unable to read configuration file &quot;%1&quot;: %2</source>
        <translation>Die Konfigurationsdatei &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Unable to write file &quot;%1&quot;: the first start was not finished</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: die Einrichtung wurde nicht abgeschlossen</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Unable to write file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unable to write file &quot;%1&quot;: its controller records were not read completely and would be lost</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: ihre Controller-Einträge wurden nicht vollständig gelesen und würden verloren gehen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to write file &quot;%1&quot;: the settings in it were not read and would be lost</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: ihre Einstellungen wurden nicht gelesen und würden verloren gehen</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>Unable to write file &quot;%1&quot;</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>WholeFileWriter</name>
    <message>
        <location filename="../platform/wholefilewriter.cpp" line="+27"/>
        <source>no space left on the disk</source>
        <translation>auf dem Datenträger ist kein Platz mehr</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file would be larger than allowed</source>
        <translation>die Datei würde größer als erlaubt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the disk is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its folder does not exist</source>
        <translation>ihr Ordner existiert nicht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a part of its path is not a folder</source>
        <translation>ein Teil ihres Pfades ist kein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+87"/>
        <source>; the previous content could not be put back</source>
        <translation>; der vorige Inhalt konnte nicht wiederhergestellt werden</translation>
    </message>
</context>
<context>
    <name>maxBrDialog</name>
    <message>
        <location filename="../editors/maxbrdialog.ui" line="+14"/>
        <source>Brightness Control</source>
        <translation>Helligkeitssteuerung</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Maximum Brightness [%]</source>
        <translation>Maximale Helligkeit [%]</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ncbModeDialog</name>
    <message>
        <location filename="../editors/ncbmodedialog.ui" line="+14"/>
        <source>Set NCB Mode</source>
        <translation>NCB-Modus einstellen</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Brightness controlled by</source>
        <translation>Helligkeit gesteuert durch</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ntxDialog</name>
    <message>
        <location filename="../editors/ntxdialog.ui" line="+14"/>
        <location line="+24"/>
        <source>Number of TX attempts</source>
        <translation>Anzahl der Sendeversuche</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
