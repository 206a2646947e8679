// The IDE plug-in's native preference methods.
package org.fennick.viewbridge.internal.jni;

import java.util.ArrayList;

public class QtJniPreference {
    public static native ArrayList<String> getPreferenceList();
    public static native QtJniPreferenceData getPreferenceTree(String feature);
    public static native int getWidget(QtJniPreferenceData node);
    public static native void setPreferenceAccepted(QtJniPreferenceData node);
    public static native void setPreferenceRejected(QtJniPreferenceData node);
    public static native void setPreferenceDefaults(QtJniPreferenceData node);
    public static native void setPreferenceChanged();
    public static native String getPreferencesValue();
}
