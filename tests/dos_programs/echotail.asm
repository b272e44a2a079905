; Stands in for the librarian or the linker: prints its banner and its command tail,
; then copies the response file named after "@" to standard output.
; Exit status 0, or 1 when the response file cannot be opened.
        cpu 8086
        org 100h

start:  mov dx, banner
        mov cx, banner_end - banner
        call write
        xor cx, cx
        mov cl, [80h]           ; command tail: length at 80h, text from 81h
        mov dx, 81h
        call write
        mov dx, crlf
        mov cx, 2
        call write

        mov si, 81h             ; the response file's name follows "@"
        xor cx, cx
        mov cl, [80h]
        jcxz finish
find:   lodsb
        dec cx
        cmp al, '@'
        je name
        jcxz finish
        jmp find

name:   mov dx, si              ; the name ends at a blank, ";", ",", or the tail's end
scan:   jcxz ends
        mov al, [si]
        cmp al, ' '
        je ends
        cmp al, 9
        je ends
        cmp al, ';'
        je ends
        cmp al, ','
        je ends
        inc si
        dec cx
        jmp scan
ends:   mov byte [si], 0
        mov ax, 3D00h           ; open for reading
        int 21h
        jc no_file
        mov bx, ax
copy:   mov ah, 3Fh
        mov cx, buffer_size
        mov dx, buffer
        int 21h
        jc close
        or ax, ax
        jz close
        push bx
        mov cx, ax
        mov dx, buffer
        call write
        pop bx
        jmp copy
close:  mov ah, 3Eh
        int 21h
finish: mov ax, 4C00h
        int 21h

no_file:
        mov dx, missing
        mov cx, missing_end - missing
        call write
        mov ax, 4C01h
        int 21h

; Writes CX bytes at DX to standard output.
write:  mov bx, 1
        mov ah, 40h
        int 21h
        ret

%ifdef LINKER
banner: db "Linker stand-in, command tail: "
%else
banner: db "Librarian stand-in, command tail: "
%endif
banner_end:
crlf:   db 13, 10
missing: db "Cannot open response file", 13, 10
missing_end:

buffer_size equ 512
buffer:
