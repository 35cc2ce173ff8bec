<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Manovo2</name>
    <message>
        <source>書式文字列 &apos;%s&apos; は正しくないか引数の型と一致しません</source>
        <translation>Format string &apos;%s&apos; is invalid or does not match the argument type</translation>
    </message>
    <message>
        <source>書式文字列 &apos;%s&apos; の引数が見つかりません</source>
        <translation>Format string &apos;%s&apos; has no argument</translation>
    </message>
    <message>
        <source>&apos;%s&apos; は整数ではありません</source>
        <translation>&apos;%s&apos; is not an integer</translation>
    </message>
    <message>
        <source>&apos;%s&apos; は浮動小数点数ではありません</source>
        <translation>&apos;%s&apos; is not a floating-point number</translation>
    </message>
    <message>
        <source>&quot;<byte value="xd"/>
<byte value="xd"/>
は数値ではありません。</source>
        <translation>&quot;<byte value="xd"/>
<byte value="xd"/>
is not a number.</translation>
    </message>
    <message>
        <source>クリップボードに書き込めません。</source>
        <translation>Cannot write to the clipboard.</translation>
    </message>
    <message>
        <source>書式文字列が空です</source>
        <translation>The format string is empty</translation>
    </message>
    <message>
        <source>フォルダウィンドウの一覧を取得できません。</source>
        <translation>Cannot list the folder windows.</translation>
    </message>
    <message>
        <source>このデスクトップ (Wayland) では、ほかのプログラムのウィンドウを操作できません。フォルダウィンドウは閉じられません。</source>
        <translation>On this desktop (Wayland) no program can handle other programs&apos; windows. The folder windows cannot be closed.</translation>
    </message>
    <message>
        <source>左クリックでメニュー</source>
        <translation>Left-click for the menu</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>指数形式で表示</source>
        <translation>Exponent form</translation>
    </message>
    <message>
        <source>指数部の+符号を表示</source>
        <translation>Show + sign of exponent</translation>
    </message>
    <message>
        <source>指数部のゼロ・サプレス</source>
        <translation>Suppress exponent zeros</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>コピー(&amp;C) Ctrl+C</source>
        <translation>&amp;Copy Ctrl+C</translation>
    </message>
    <message>
        <source>ペースト(&amp;V) Ctrl+V</source>
        <translation>&amp;Paste Ctrl+V</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>タスクトレイに常駐(&amp;S)</source>
        <translation>&amp;Stay in system tray</translation>
    </message>
    <message>
        <source>起動時に常駐(&amp;R)</source>
        <translation>Stay in tray from sta&amp;rt</translation>
    </message>
    <message>
        <source>常に手前に表示(&amp;T)</source>
        <translation>Always on &amp;top</translation>
    </message>
    <message>
        <source>表示形式(&amp;D)...</source>
        <translation>&amp;Display format...</translation>
    </message>
    <message>
        <source>アバウト(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>バージョン(&amp;V)</source>
        <translation>&amp;Version</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>フォルダを閉じる(&amp;C)</source>
        <translation>&amp;Close folders</translation>
    </message>
    <message>
        <source>バージョン表示</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>圧力単位換算ツール</source>
        <translation>Pressure unit converter</translation>
    </message>
    <message>
        <source>ユーザーガイド (guide.html)</source>
        <translation>User guide (guide.html)</translation>
    </message>
    <message>
        <source>表示形式</source>
        <translation>Display format</translation>
    </message>
    <message>
        <source>通常形式</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>指数形式</source>
        <translation>Exponent</translation>
    </message>
    <message>
        <source>有効桁数(&amp;P)</source>
        <translation>Significant digits (&amp;P)</translation>
    </message>
    <message>
        <source>書式文字列(&amp;F)</source>
        <translation>&amp;Format string</translation>
    </message>
    <message>
        <source>有効桁数(&amp;N)</source>
        <translation>Significant digits (&amp;N)</translation>
    </message>
    <message>
        <source>書式文字列(&amp;M)</source>
        <translation>Format string (&amp;M)</translation>
    </message>
    <message>
        <source>表示例</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>既定に戻す(&amp;R)</source>
        <translation>&amp;Reset to defaults</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>この書式文字列は設定ファイルにそのまま保存できません</source>
        <translation>This format string cannot be stored in the settings file as it is</translation>
    </message>
    <message>
        <source>このデスクトップでは、フォルダウィンドウに閉じるよう求められません。</source>
        <translation>On this desktop, folder windows cannot be asked to close.</translation>
    </message>
</context>
</TS>
