/* VarnoltCallOnStack(top, fn, arg): calls fn(arg) on the stack whose top is
   `top`, then returns on the caller's stack. The caller's stack pointer is
   kept in a callee-saved frame register across the call. */
#if defined(__x86_64__)
        .text
        .globl  VarnoltCallOnStack
        .type   VarnoltCallOnStack, @function
VarnoltCallOnStack:
        .cfi_startproc
        pushq   %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        movq    %rsp, %rbp
        .cfi_def_cfa_register %rbp
        movq    %rdi, %rsp
        andq    $-16, %rsp
        movq    %rdx, %rdi
        callq   *%rsi
        movq    %rbp, %rsp
        popq    %rbp
        .cfi_def_cfa %rsp, 8
        ret
        .cfi_endproc
        .size   VarnoltCallOnStack, .-VarnoltCallOnStack
#elif defined(__aarch64__)
        .text
        .globl  VarnoltCallOnStack
        .type   VarnoltCallOnStack, %function
VarnoltCallOnStack:
        stp     x29, x30, [sp, #-16]!
        mov     x29, sp
        and     x9, x0, #~15
        mov     sp, x9
        mov     x0, x2
        blr     x1
        mov     sp, x29
        ldp     x29, x30, [sp], #16
        ret
        .size   VarnoltCallOnStack, .-VarnoltCallOnStack
#endif
        .section .note.GNU-stack,"",%progbits
