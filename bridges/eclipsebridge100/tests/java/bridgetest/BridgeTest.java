// Drives the native bridge the way the IDE plug-in does, in one JVM: start,
// viewer windows on the sample's results, captions, sizes, activation,
// closing, preference pages and values, console lines and source links,
// and handles that must do nothing (stale, forged, negative).
//
//   java -Dkolvane.dir=STAGE/ -Dkolvane.plugins=DIR -Djava.library.path=LIBDIR
//        bridgetest.BridgeTest LISTFILE SOURCEFILE DUMPLISTFILE
package bridgetest;

import java.util.ArrayList;
import org.fennick.viewbridge.internal.jni.QtJni;
import org.fennick.viewbridge.internal.jni.QtJniPreference;
import org.fennick.viewbridge.internal.jni.QtJniPreferenceData;
import org.fennick.viewbridge.ui.jni.QtJniInterface;

public class BridgeTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) ++failures;
    }

    // The IDE's side of the start: directories and the stored preferences.
    public static class Host {
        public String getKolvaneDirectory() { return System.getProperty("kolvane.dir"); }
        public String getKolvaneCommonPluginDirectory() { return System.getProperty("kolvane.plugins"); }
        public String getStoredPreferences() {
            return "LumeResources = { Alpha = { value = \"stored \u00e9t\u00e9\"; }; };\n";
        }
    }

    public static class HostWithoutDirectory {
        public String getKolvaneDirectory() { return null; }
    }

    public static void main(String[] args) {
        String listFile = args[0];
        String sourceFile = args[1];
        System.loadLibrary("eclipsebridge100");

        check(QtJni.createWidget(listFile, false).length == 0, "no windows before initialize");
        check(QtJniPreference.getPreferenceList() == null, "no preference list before initialize");
        check(QtJni.initialize(new HostWithoutDirectory()) == 0, "a host without install directory fails");
        check(QtJni.initialize(new Host()) == 1, "initialize");

        int[] windows = QtJni.createWidget(listFile, false);
        check(windows.length == 2, "two viewers for the sample's trace and coverage: " + windows.length);
        String caption = QtJni.getCaption(windows[0]);
        check("heating.tdf".equals(caption), "caption of the first window: " + caption);
        check(QtJni.nativeQObject(windows[0]) == windows[0], "a live handle names its object");
        QtJni.resizeWidget(windows[0], 321, 123);
        QtJni.activateViewer(windows[0]);
        QtJni.desactivateViewer(windows[0]);
        QtJni.setFocus(windows[0]);
        QtJni.reparentWidget(0L, windows[0]);
        check(QtJni.getOutline(windows[0]) == 0, "no outline in the test viewer");

        QtJni.closeWidget(windows[0]);
        check(QtJni.getCaption(windows[0]) == null, "a closed window's handle resolves to nothing");
        check(QtJni.nativeQObject(windows[0]) == 0, "a stale handle names no object");
        int[] bad = {windows[0], -1, -windows[1], 0, 99999, windows[1] + 1000, Integer.MIN_VALUE};
        for (int h : bad) {
            QtJni.closeWidget(h);
            QtJni.resizeWidget(h, 10, 10);
            QtJni.activateViewer(h);
            QtJni.reparentWidget(12345L, h);
            check(QtJni.getCaption(h) == null && QtJni.nativeQObject(h) == 0 && QtJni.getOutline(h) == 0,
                  "handle " + h + " does nothing");
        }
        check("x.tio".equals(QtJni.getCaption(windows[1])) || QtJni.getCaption(windows[1]) != null,
              "the other window lives on: " + QtJni.getCaption(windows[1]));

        // Live: one tracer window, even without a tracer plug-in none.
        check(QtJni.createWidget(listFile, true).length == 0, "live mode without a Tracer viewer: no window");

        ArrayList<String> features = QtJniPreference.getPreferenceList();
        check(features != null && features.contains("Alpha") && features.contains("Beta"),
              "preference list: " + features);
        check(QtJniPreference.getPreferenceTree(null) == null, "no tree for a null feature");
        QtJniPreferenceData tree = QtJniPreference.getPreferenceTree("Alpha");
        check(tree != null && "Alpha general".equals(tree.title) && tree.child != null
                  && "Alpha colours".equals(tree.child.title) && tree.next == null,
              "Alpha's page tree");
        int pageWidget = QtJniPreference.getWidget(tree);
        check(pageWidget > 0 && QtJni.nativeQObject(pageWidget) == pageWidget, "page widget handle");
        QtJniPreference.setPreferenceAccepted(tree);
        QtJniPreference.setPreferenceRejected(tree.child);
        QtJniPreference.setPreferenceDefaults(tree);
        QtJniPreferenceData forged = new QtJniPreferenceData();
        forged.objectID = 424242;
        check(QtJniPreference.getWidget(forged) == 0, "a forged page does nothing");
        QtJniPreferenceData negative = new QtJniPreferenceData();
        negative.objectID = -7;
        QtJniPreference.setPreferenceAccepted(negative);
        check(QtJniPreference.getWidget(negative) == 0, "a negative page does nothing");

        String values = QtJniPreference.getPreferencesValue();
        // The settings text escapes the UTF-8 bytes of "é".
        check(values != null && values.contains("stored &#C3;&#A9;t&#C3;&#A9;"), "stored preferences came back: " + values);
        check(values != null && values.contains("100&#25;") && !values.contains("%"), "percent signs escaped");
        QtJniPreference.setPreferenceChanged();
        values = QtJniPreference.getPreferencesValue();
        check(values != null && values.contains("accepted 1"), "the change reached every viewer: " + values);

        QtJni.showHelp(sourceFile + ":12");
        check(QtJniInterface.links.contains(sourceFile + ":12"), "source link reached Java: " + QtJniInterface.links);
        check(QtJni.getenv("KOLVANE_BRIDGE_UNSET") == null, "unset variable");
        check("\u00e9t\u00e9 \u2713".equals(QtJni.getenv("KOLVANE_BRIDGE_TEXT")), "UTF-16 strings both ways");
        QtJni.showHelp("xrd#report.xrd#sec2");
        check(QtJniInterface.links.size() == 1, "a report link is not a source link");

        // Two raw dumps in one list: the viewers' console says so, in Java.
        check(QtJni.createWidget(args[2], false).length == 0, "nothing to show in two empty dumps");
        check(QtJniInterface.console.contains("Please give one and only one .spt file to split."),
              "console line reached Java: " + QtJniInterface.console);
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
