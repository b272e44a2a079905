; Prints a prompt and reads one character from standard input (INT 21h function 08h),
; as a program asking a question does: the keyboard, or the "<" file. Run without a
; key pressed, it never ends. Then it prints the character it read.
        cpu 8086
        org 100h

start:  mov dx, prompt
        mov cx, prompt_end - prompt
        mov bx, 1
        mov ah, 40h
        int 21h
        mov ah, 08h             ; read a character, no echo
        int 21h
        mov [key], al
        mov dx, got
        mov cx, got_end - got
        mov bx, 1
        mov ah, 40h
        int 21h
        mov ax, 4C00h
        int 21h

prompt: db "Press any key", 13, 10
prompt_end:
got:    db "Key: "
key:    db "?", 13, 10
got_end:
