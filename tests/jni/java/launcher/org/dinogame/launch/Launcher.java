package org.dinogame.launch;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;
import java.util.Arrays;

/**
 * Runs a test of the host classes the way an Android app runs its activity:
 * the host classes come from a class loader of their own, not from the
 * system class path, so the native library must find them through the
 * loader it kept when it was loaded.
 *
 * Arguments: the folder of the host classes, the test class, its arguments.
 */
public final class Launcher {
    public static void main(String[] args) throws Exception {
        URL hostClasses = Paths.get(args[0]).toUri().toURL();
        ClassLoader loader = new URLClassLoader(new URL[] {hostClasses}, ClassLoader.getPlatformClassLoader());
        Class<?> test = Class.forName(args[1], true, loader);
        Method main = test.getMethod("main", String[].class);
        main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
}
