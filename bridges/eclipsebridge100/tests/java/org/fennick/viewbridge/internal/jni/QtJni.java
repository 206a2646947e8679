// The IDE plug-in's native viewer methods, as the plug-in declares them.
package org.fennick.viewbridge.internal.jni;

public class QtJni {
    public static native int initialize(Object host);
    public static native int[] createWidget(String listFile, boolean live);
    public static native void closeWidget(int handle);
    public static native void reparentWidget(long parentWindow, int object);
    public static native void resizeWidget(int handle, int width, int height);
    public static native void setFocus(int handle);
    public static native void activateViewer(int handle);
    public static native void desactivateViewer(int handle);
    public static native String getCaption(int handle);
    public static native int getOutline(int handle);
    public static native String getenv(String name);
    public static native int nativeQObject(int handle);
    public static native void showHelp(String link);
}
