<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <location filename="../netedit/about.ui" line="+20"/>
        <source>About ZEM</source>
        <translation>Über ZEM</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../netedit/mainwindow.ui" line="+14"/>
        <source>Long Range Radio Network Editor</source>
        <translation>Funknetz-Editor (Long Range Radio)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;about radmap</source>
        <translation>&amp;Über radmap</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>about &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add Port</source>
        <translation>Schnittstelle hinzufügen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add Device</source>
        <translation>Gerät hinzufügen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete Port</source>
        <translation>Schnittstelle löschen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Edit &amp;Port</source>
        <translation>&amp;Schnittstelle bearbeiten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete Device</source>
        <translation>Gerät löschen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Edit &amp;Device</source>
        <translation>&amp;Gerät bearbeiten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Network de&amp;lete</source>
        <translation>Netzwerk &amp;löschen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Network &amp;create</source>
        <translation>Netzwerk &amp;anlegen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <location filename="../netedit/mainwindow.cpp" line="+96"/>
        <source>The port needs a name</source>
        <translation>Die Schnittstelle braucht einen Namen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Port &quot;%1&quot; is already defined</source>
        <translation>Die Schnittstelle &quot;%1&quot; ist bereits definiert</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Master ID %1 is invalid [1..255]</source>
        <translation>Master-ID %1 ist ungültig [1..255]</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Submaster ID %1 is invalid [1..255]</source>
        <translation>Submaster-ID %1 ist ungültig [1..255]</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Submaster ID %1 is already in use</source>
        <translation>Submaster-ID %1 ist bereits vergeben</translation>
    </message>
    <message>
        <location line="+110"/>
        <location filename="../netedit/mainwindow_fileoperations.cpp" line="+117"/>
        <source>Enquiry</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Add port request</source>
        <translation>Schnittstelle hinzufügen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Add device request</source>
        <translation>Gerät hinzufügen</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Delete device %1?</source>
        <translation>Gerät %1 löschen?</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Delete port %1?</source>
        <translation>Schnittstelle %1 löschen?</translation>
    </message>
    <message>
        <location filename="../netedit/mainwindow_fileoperations.cpp" line="-85"/>
        <source>VELTO network files (*.net)</source>
        <translation>VELTO-Netzwerkdateien (*.net)</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Create default network configuration file?</source>
        <translation>Standard-Netzwerkkonfigurationsdatei anlegen?</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+62"/>
        <source>Unable to create default network configuration</source>
        <translation>Die Standard-Netzwerkkonfiguration kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="-56"/>
        <location filename="../netedit/mainwindow_networkfile.cpp" line="+129"/>
        <source>Load network configuration file</source>
        <translation>Netzwerkkonfigurationsdatei laden</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Save network configuration</source>
        <translation>Netzwerkkonfiguration speichern</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Save the changes to the network configuration?</source>
        <translation>Die Änderungen an der Netzwerkkonfiguration speichern?</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Save default network configuration</source>
        <translation>Standard-Netzwerkkonfiguration speichern</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Are you sure you want to delete the whole network</source>
        <translation>Wollen Sie wirklich das ganze Netzwerk löschen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Delete Network</source>
        <translation>Netzwerk löschen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Export network file</source>
        <translation>Netzwerkdatei exportieren</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+18"/>
        <source>Import network file</source>
        <translation>Netzwerkdatei importieren</translation>
    </message>
    <message>
        <location filename="../netedit/mainwindow_networkfile.cpp" line="-52"/>
        <source>Invalid device type &quot;%1&quot;</source>
        <translation>Ungültiger Gerätetyp &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unable to read file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Unable to write file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save network configuration file</source>
        <translation>Netzwerkkonfigurationsdatei speichern</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Unable to parse file &quot;%1&quot;: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Port structure is not an object</source>
        <translation>Die Schnittstellenstruktur ist kein Objekt</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>NCB structure is not an object</source>
        <translation>Die NCB-Struktur ist kein Objekt</translation>
    </message>
</context>
<context>
    <name>NetworkDevicePropertiesDialog</name>
    <message>
        <location filename="../netedit/networkdevicepropertiesdialog.ui" line="+14"/>
        <source>Network Device Properties</source>
        <translation>Eigenschaften des Netzwerkgeräts</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Retries:</source>
        <translation>Wiederholungen:</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+37"/>
        <source>Inherit</source>
        <translation>Erben</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Delay:</source>
        <translation>Verzögerung:</translation>
    </message>
</context>
<context>
    <name>NetworkPortPropertiesDialog</name>
    <message>
        <location filename="../netedit/networkportpropertiesdialog.ui" line="+14"/>
        <source>Network Port Properties</source>
        <translation>Eigenschaften der Netzwerkschnittstelle</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Port type</source>
        <translation>Schnittstellentyp</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Not used</source>
        <translation>Nicht benutzt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Local NCB</source>
        <translation>Lokaler NCB</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>LRR network</source>
        <translation>LRR-Netzwerk</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Master ID:</source>
        <translation>Master-ID:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Retries:</source>
        <translation>Wiederholungen:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Delay:</source>
        <translation>Verzögerung:</translation>
    </message>
</context>
<context>
    <name>NewNetworkDeviceWizard</name>
    <message>
        <location filename="../netedit/newnetworkdevicewizard.cpp" line="+28"/>
        <source>New Network Device Wizard</source>
        <translation>Assistent für neues Netzwerkgerät</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Choose submaster ID</source>
        <translation>Submaster-ID wählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+11"/>
        <source>Submaster ID:</source>
        <translation>Submaster-ID:</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>You have now successfully configured a new device.</source>
        <translation>Sie haben jetzt erfolgreich ein neues Gerät eingerichtet.</translation>
    </message>
</context>
<context>
    <name>NewNetworkPortWizard</name>
    <message>
        <location filename="../netedit/newnetworkportwizard.cpp" line="+39"/>
        <source>New Network Port Wizard</source>
        <translation>Assistent für neue Netzwerkschnittstelle</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Choose port name</source>
        <translation>Schnittstellennamen wählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Port name:</source>
        <translation>Schnittstellenname:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose network type</source>
        <translation>Netzwerktyp wählen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../netedit/networkdeviceitem.cpp" line="+16"/>
        <source> (inherit)</source>
        <translation> (geerbt)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>retries: %1%2, delay: %3%4</source>
        <translation>Wiederholungen: %1%2, Verzögerung: %3%4</translation>
    </message>
    <message>
        <location filename="../netedit/networkportitem.cpp" line="+44"/>
        <source>Direct NCB</source>
        <translation>Direkter NCB</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>LRR ID: %1, retries: %2, delay: %3</source>
        <translation>LRR-ID: %1, Wiederholungen: %2, Verzögerung: %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../netedit/newnetworkportwizard.cpp" line="-71"/>
        <source>Not used</source>
        <translation>Nicht benutzt</translation>
    </message>
    <message>
        <location filename="../netedit/newnetworkportwizard.cpp" line="+1"/>
        <source>Local NCB</source>
        <translation>Lokaler NCB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LRR Network</source>
        <translation>LRR-Netzwerk</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+1"/>
        <source>Master ID:</source>
        <translation>Master-ID:</translation>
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
</TS>
