// One node of a viewer's preference page tree, filled by the native side.
package org.fennick.viewbridge.internal.jni;

public class QtJniPreferenceData {
    public String title;
    public int objectID;
    public QtJniPreferenceData child;
    public QtJniPreferenceData next;

    public QtJniPreferenceData() {}
}
