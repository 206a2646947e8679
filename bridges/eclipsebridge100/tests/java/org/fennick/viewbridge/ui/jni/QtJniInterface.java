// What the native side calls back: console lines and source links, kept
// here for the tests to read, and the install directory.
package org.fennick.viewbridge.ui.jni;

import java.util.ArrayList;
import java.util.List;

public class QtJniInterface {
    public static final List<String> console = new ArrayList<>();
    public static final List<String> links = new ArrayList<>();
    public static int created = 0;

    public QtJniInterface() { ++created; }

    public String getKolvaneDirectory() { return System.getProperty("kolvane.dir"); }

    public static void processMLLink(String file, int line) { links.add(file + ":" + line); }

    public static void showInConsole(String text) { console.add(text); }
}
