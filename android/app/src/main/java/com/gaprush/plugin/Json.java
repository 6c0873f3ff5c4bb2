package com.gaprush.plugin;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The JSON object texts the plug-in answers with. Members keep their order; strings are escaped so that
 * any Java text (quotes, control characters, CJK, emoji as surrogate pairs) reaches the game intact.
 * Values may be String, Boolean, Integer, Long, Double or a nested Json object; null is written as null.
 */
public final class Json {
    private final Map<String, Object> members = new LinkedHashMap<>();

    public static Json object() {
        return new Json();
    }

    public Json put(String key, Object value) {
        if (value != null && !(value instanceof String || value instanceof Boolean || value instanceof Integer
                || value instanceof Long || value instanceof Double || value instanceof Json)) {
            throw new IllegalArgumentException("not a JSON value: " + value.getClass().getName());
        }
        if (value instanceof Double && (((Double) value).isNaN() || ((Double) value).isInfinite())) {
            throw new IllegalArgumentException("JSON has no " + value);
        }
        members.put(key, value);
        return this;
    }

    /** {"Status": status}: the answer the game reads for adverts, logins and connections. */
    public static String status(boolean status) {
        return object().put("Status", status).toString();
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder("{");
        boolean first = true;
        for (Map.Entry<String, Object> member : members.entrySet()) {
            if (!first) out.append(',');
            first = false;
            quote(out, member.getKey());
            out.append(':');
            Object value = member.getValue();
            if (value instanceof String) quote(out, (String) value);
            else out.append(value);
        }
        return out.append('}').toString();
    }

    static void quote(StringBuilder out, String text) {
        out.append('"');
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    // Control characters and the line separators some JavaScript readers choke on.
                    if (c < 0x20 || c == '\u2028' || c == '\u2029') out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
}
